// kestrova-res: lists and exports the resources of a container file.
#include <cstdio>

int main()
{
    fprintf(stderr, "usage: kestrova-res list FILE | kestrova-res export FILE DIR\n");
    return 2;
}
