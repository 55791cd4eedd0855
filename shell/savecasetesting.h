// For the document windows' tests: the window's Save over every kind of file the document
// save meets (foundation/testsavecases.h): the message (or none), the window still modified
// after a failure, and the files as the table expects them. Under root the ordinary user's
// cases save with that user's ids (TestActingAs).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "foundation/testsavecases.h"
#include "foundation/testusers.h"
#include "foundation/win/win.h"
#include "shell/children.h"
#include "shell/docwindows.h"

struct WindowSaveCases {
    // A titled, modified window on path; newContents: what its Save writes.
    std::function<HWND(const std::string& path, std::string* newContents)> open;
    std::function<void(HWND)> save;   // the window's Save command, run to idle
    std::vector<std::string>* boxes;  // the message boxes the fixture records
    const char* writeError;           // the window's text for a failed write
};

inline void WindowSaveMeetsEveryKindOfFile(const WindowSaveCases& run)
{
    using namespace savecases;
    TestUser user;
    if (!TestOrdinaryUser(&user))
        GTEST_SKIP() << "running as root, and there is no user nobody to save as";
    const TestUser root = {0, 0};
    std::vector<SaveCase> cases = SaveCasesOfAnOrdinaryUser();
    if (TestRunsAsRoot()) {
        for (const SaveCase& c : SaveCasesWithASecondUser())
            cases.push_back(c);
    } else {
        std::printf("[   NOTE   ] the cases of root and of a second user's files need root\n");
    }
    SaveScene scene;
    scene.Begin();
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        scene.Clear(user);
        const TestUser saver = c.rootSaves ? root : user;
        const TestUser other = c.rootSaves ? user : TestRunsAsRoot() ? root : user;
        const fs::path path = c.setup(&scene, c.rootSaves ? other : saver);
        if (path.string().size() >= kDocPathSize) {
            std::printf("[   NOTE   ] %s: longer than a window title holds\n", c.what);
            continue;
        }
        std::string newContents;
        HWND w = run.open(path.string(), &newContents);
        run.boxes->clear();
        {
            TestActingAs acting(saver);
            ASSERT_TRUE(acting.Ok());
            TestFileSizeLimit limit(c.sizeLimit);
            run.save(w);
        }
        if (c.expected.result == DocSaveResult::Ok) {
            EXPECT_TRUE(run.boxes->empty());
            EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 0);
        } else {
            const std::string message = c.expected.result == DocSaveResult::CannotCreate
                                            ? "Save as " + path.string() + " failed."
                                            : run.writeError;
            EXPECT_EQ(*run.boxes, std::vector<std::string>{message});
            EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 1);
        }
        scene.ExpectFiles(path, newContents, saver, other, c.expected);
        SendMessage(GetParent(w), WM_MDIDESTROY, w, 0);
    }
    scene.End();
}
