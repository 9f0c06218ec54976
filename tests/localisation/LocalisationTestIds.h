// The test program's own string table (LocalisationTest.rc.in).
#pragma once

enum LocalisationTestId : unsigned {
    IdsTestHello = 100,             // "Hello 2009"
    IdsTestLong = 101,              // 5000 times "x"
    IdsTestUntranslated = 102,      // "No translation 2009 %APPNAME%"
    IdsTestEmptyTranslation = 103,  // "Empty translation"
    IdsTestToRewrite = 104,         // "Line#13#10(c) 2010 %APPNAME%"
    IdsTestGreek = 105,             // "Greek"
    IdsTestHello2 = 106,            // "Hello 2009", a record of its own
    IdsTestMissing = 199,           // not in the table
};
