// Program entry: runs the tool and ends the process at once when its window has closed.
#include "gui/startup.h"
#include "platform/settings.h"

int main(int argc, char** argv) {
    end_process(run_program(argc, argv, Settings::built_in()));
}
