/*
 * Entry point: runRegisteredTest picks the test class that argv[1] names.
 */
#include "tests/Support/TestMain.h"

int main(int argc, char* argv[])
{
    return Tirvelle::Test::runRegisteredTest(argc, argv);
}
