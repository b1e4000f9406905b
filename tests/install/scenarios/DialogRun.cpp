// The scenarios' run with dialogs: kept apart from the machine, so that the
// scenarios without dialogs link no user interface.
#include "DialogClient.h"
#include "ScenarioMachine.h"

namespace qz::test {

ScenarioMachine::Progress ScenarioMachine::RunInstallation() {
    DialogClient client;
    RunInstallation(client);
    return {client.progressMax, client.progressPosition};
}

}  // namespace qz::test
