// The executable: the window layer starts the desktop application and the one-copy lock,
// then runs the program's WinMain.
#include "foundation/win/instance.h"
#include "shell/windowkinds.h"

int main(int argc, char** argv)
{
    return WinRunProgram(argc, argv, "vornix", VornixWinMain);
}
