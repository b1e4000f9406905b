// The application object: it owns the program's forms, runs the message loop
// and ends it. The free functions are the services that code below the
// windows needs (letting pending messages run during long work, the busy
// cursor, the title that untitled dialogs show).
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace qz {

class TForm;

// Processes the pending window messages (and, natively, due timers) and returns.
void ProcessMessages();

// Shows the hourglass (busy) or the normal cursor.
void SetBusyCursor(bool busy);

// The application title (the caption of dialogs without their own).
const std::string& ApplicationTitle();

class TApplication {
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Prepares the platform; call first. A run that will show no window at
    // all (an installation without windows) says so: the window system is
    // then not started, and forms are laid out with nominal metrics
    // (NominalMetrics.h). Should a form be shown all the same, the window
    // system starts then.
    enum class Screen { Windows, NoWindows };
    void Initialize(Screen screen = Screen::Windows);

    // Creates a form of type T, owned by the application until the program
    // ends, and fires its OnCreate. The first form created is the main form.
    template <class T, class... Args>
    T& CreateForm(Args&&... args) {
        auto form = std::make_unique<T>(std::forward<Args>(args)...);
        T& created = *form;
        Adopt(std::move(form));
        return created;
    }

    // Shows the main form and runs the message loop until the main form is
    // closed or Terminate is called. Returns at once when Terminate was
    // called before (for example during the main form's creation).
    void Run();

    // Asks the program to end: every modal loop and the main loop stop once
    // the handler running now returns.
    void Terminate();
    bool Terminated() const { return terminated_; }

    TForm* MainForm() const { return mainForm_; }

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title);

private:
    void Adopt(std::unique_ptr<TForm> form);

    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    std::string title_;
    bool terminated_ = false;
};

// The one application object of the program.
TApplication& Application();

}  // namespace qz
