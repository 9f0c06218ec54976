// Cases that hold only under one system code page: they skip themselves under any other. Their test program runs
// them a second time under a locale of that code page (cv_add_second_run in tests/CMakeLists.txt).
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#define CV_REQUIRE_CODE_PAGE(cp)                                                                  \
    do {                                                                                          \
        if (::GetACP() != (cp))                                                                   \
            GTEST_SKIP() << "runs under code page " << (cp) << ", this is " << ::GetACP();       \
    } while (0)
