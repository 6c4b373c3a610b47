#include "app/rungui.h"

// The program takes no command-line options; the arguments only reach Qt.
int main(int argc, char** argv)
{
    return runGUI(argc, argv);
}
