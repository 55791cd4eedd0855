// For the tests of the whole program: the shell's test frame with the program's own window
// kinds, whose classes each start-up registers again.
#pragma once

#include "program/programkinds.h"
#include "shell/shelltesting.h"
#include "shell/windowkinds.h"

class ProgramTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ForgetClasses();
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        ForgetClasses();
    }
    static void ForgetClasses()
    {
        for (const WindowKind& kind : VornixWindowKinds)
            UnregisterClass(kind.className, INSTANCE_THIS);
    }
};
