// The platform demonstration program: every kind of control, a modal form,
// each message dialog type, the directory selection dialog and a timer.
#include "DemoForms.h"
#include "platform/ui/Application.h"

int main() {
    qz::TApplication& application = qz::Application();
    application.Initialize();
    application.SetTitle("Platform demo");
    qz::demo::UseEnglishPlatformTexts(true);
    application.CreateForm<qz::demo::TDemoForm>();
    application.Run();
    return 0;
}
