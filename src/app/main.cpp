#include "app/App.h"
#include "app/Windowed.h"
#include "platform/core/LeakCheck.h"

int main(int argc, char** argv) {
    const int status = app::main(argc, argv, app::runWindowed);
    engine::checkLeaksNow();
    return status;
}
