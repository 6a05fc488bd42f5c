// The installer program.
#include "installer/installermain.h"

int main(int argc, char** argv)
{
    return vt::InstallerMain(argc, argv);
}
