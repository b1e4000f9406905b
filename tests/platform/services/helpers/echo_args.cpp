// A small program the process-start tests run: it writes its arguments, one a
// line, into the file args.txt in its current directory, then ends.
#include <fstream>

#include "platform/services/MachineInfo.h"

int main() {
    std::ofstream out("args.txt", std::ios::binary);
    for (const std::string& argument : qz::CommandLineArguments()) out << argument << "\n";
    return out ? 0 : 1;
}
