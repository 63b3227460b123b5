// Program entry: runs the tool and ends the process at once when its window has closed.
#include "shell/settings.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    end_process(run_program(argc, argv, Settings::built_in()));
}
