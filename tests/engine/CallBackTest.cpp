#include "sbCallBack.h"
#include "sbErrors.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include "../CodePageRun.h"
#endif

#include <cstring>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// A fresh bridge per test, recording what reaches the pages' handlers.
class CallBack : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCallBackEventer();
        sbLastPercent = 0;
        sbCallBackEventer->OnWriteProgress = [this](TObject* sender, std::int32_t p) {
            EXPECT_EQ(sender, sbCallBackEventer);
            progress.push_back(p);
        };
        sbCallBackEventer->OnBufferStatus = [this](TObject*, std::int32_t p) { buffer.push_back(p); };
    }
    void TearDown() override
    {
        DoneCallBackEventer();
        sbGrabbing = false;
        TakeHandlerFailure();
    }

    void Report(std::uint32_t number, std::int64_t total, std::int64_t done)
    {
        EngineCallback(number, nullptr, &total, &done);
    }
    void Buffer(std::uint32_t size, std::uint32_t free) { EngineCallback(13, nullptr, &size, &free); }

    std::vector<std::int32_t> progress, buffer;
};

// What the failure kept for this thread says, taking it; empty when none is kept.
std::string TakenFailureText() { return ExceptionMessage(TakeHandlerFailure()); }

}  // namespace

TEST_F(CallBack, ProgressPassesEachNewPercentageOnce)
{
    Report(12, 200, 0);    // 0 %: the same as the start value
    Report(12, 200, 1);    // still 0 %
    Report(12, 200, 100);  // 50 %
    Report(12, 200, 101);  // 50 % again
    Report(12, 200, 200);  // 100 %
    Report(12, 50, 50);    // 100 % of the next track: nothing
    Report(12, 100, 150);  // more done than the total
    EXPECT_EQ(progress, (std::vector<std::int32_t>{50, 100, 150}));
    EXPECT_EQ(sbLastPercent, 150);
}

TEST_F(CallBack, NumberElevenCountsOnlyAfterTheFirstGrab)
{
    Report(11, 100, 30);
    EXPECT_TRUE(progress.empty());
    sbGrabbing = true;
    Report(11, 100, 30);
    EXPECT_EQ(progress, (std::vector<std::int32_t>{30}));
}

TEST_F(CallBack, ATotalOfZeroPassesNothing)
{
    Report(12, 0, 10);
    Report(11, 0, 10);
    EngineCallback(12, nullptr, nullptr, nullptr);
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(sbLastPercent, 0);
}

TEST_F(CallBack, ProgressArithmeticIsSixtyFourBit)
{
    Report(12, 8000000000LL, 4000000000LL);
    Report(12, -100, 50);
    EXPECT_EQ(progress, (std::vector<std::int32_t>{50, -50}));
}

TEST_F(CallBack, BufferStatusIsTheFilledPart)
{
    Buffer(1000, 250);
    Buffer(0, 5);     // nothing
    Buffer(100, 100);
    Buffer(100, 150); // a free part above the size: negative
    Buffer(3, 1);
    EXPECT_EQ(buffer, (std::vector<std::int32_t>{75, 0, -50, 67}));
}

TEST_F(CallBack, OtherNumbersDoNothing)
{
    std::int64_t total = 100, done = 40;
    for (std::uint32_t n : {2u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 14u, 100u, 0xFFFFFFFFu})
        EngineCallback(n, nullptr, &total, &done);
    EXPECT_TRUE(progress.empty());
    EXPECT_TRUE(buffer.empty());
}

TEST_F(CallBack, FileTreeNumbersRaiseAndCount)
{
    std::vector<std::string> seen;
    sbCallBackEventer->OnFileTreeAdd = [&](TObject*, const std::string& n, void*) { seen.push_back("+" + n); };
    sbCallBackEventer->OnFileTreeRemove = [&](TObject*, const std::string& n, void*) { seen.push_back("-" + n); };
    std::int32_t count = 0;
    char a[] = "A.TXT", b[] = "B.TXT";
    EngineCallback(0, &count, a, nullptr);
    EngineCallback(0, &count, b, nullptr);
    EngineCallback(1, &count, a, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"+A.TXT", "+B.TXT", "-A.TXT"}));
}

TEST_F(CallBack, RaisersWithoutHandlersDoNothing)
{
    TsbCallBackEventer bare;
    bare.DoFileTreeAdd("x", nullptr);
    bare.DoFileTreeRemove("x", nullptr);
    bare.DoWriteProgress(1);
    bare.DoBufferStatus(1);
    bare.DoAllowCancelWrite(true);
    bare.DoBufferDisable();
}

// A failing handler never unwinds into the engine: the callback keeps the failure for the side that made the
// engine call, raises no further event meanwhile, and hands the failure over once.
TEST_F(CallBack, AThrowingHandlerIsKeptForTheCallingSide)
{
    int calls = 0;
    sbCallBackEventer->OnWriteProgress = [&](TObject*, std::int32_t) {
        ++calls;
        throw std::runtime_error("page failed");
    };
    sbCallBackEventer->OnBufferStatus = [&](TObject*, std::int32_t p) {
        ++calls;
        buffer.push_back(p);
    };
    EXPECT_NO_THROW(Report(12, 10, 5));
    EXPECT_NO_THROW(Report(12, 10, 7));
    EXPECT_NO_THROW(Buffer(100, 50));
    EXPECT_EQ(DuzeDeruCallback(1, 42, nullptr), 0);
    EXPECT_EQ(calls, 1) << "no event after the failure until it was taken";

    EXPECT_EQ(TakenFailureText(), "page failed");
    EXPECT_FALSE(TakeHandlerFailure()) << "taken once";
    Buffer(100, 50);
    EXPECT_EQ(buffer, (std::vector<std::int32_t>{50})) << "events flow again";

    // The compressor's callback keeps a failure the same way.
    sbCallBackEventer->OnBufferStatus = [](TObject*, std::int32_t) { throw std::runtime_error("buffer failed"); };
    EXPECT_EQ(DuzeDeruCallback(1, 42, nullptr), 0);
    EXPECT_TRUE(TakeHandlerFailure());
}

int g_keptAlive = 0;
void CountKeepAlive() { ++g_keptAlive; }

// Once a handler failed, every later report of the call keeps the window alive in its place; the percentages are
// still worked out as before.
TEST_F(CallBack, ReportsAfterAFailureKeepTheWindowAlive)
{
    SetKeepAlive(&CountKeepAlive);
    g_keptAlive = 0;
    sbCallBackEventer->OnWriteProgress = [](TObject*, std::int32_t) { throw std::runtime_error("page failed"); };
    Report(12, 10, 5);
    EXPECT_EQ(g_keptAlive, 0) << "not for the report whose handler failed";
    Report(12, 10, 7);
    Report(12, 10, 7);
    Buffer(100, 50);
    Report(99, 0, 0);
    DuzeDeruCallback(1, 42, nullptr);
    EXPECT_EQ(g_keptAlive, 5);
    EXPECT_EQ(sbLastPercent, 70);
    EXPECT_TRUE(TakeHandlerFailure());
    Report(12, 10, 8);
    EXPECT_EQ(g_keptAlive, 5) << "nothing kept: the handlers run again";
    SetKeepAlive(nullptr);
}

void FailingKeepAlive() { throw std::runtime_error("the pump failed"); }

// A keep-alive that fails costs no report its own work: a name collision still gets its answer, the tree is still
// counted and the percentage still worked out. Nothing leaves the callbacks, and the failure kept is still the
// handler's.
TEST_F(CallBack, AFailingKeepAliveLeavesEveryReportItsOwnWork)
{
    SetKeepAlive(&FailingKeepAlive);
    sbCallBackEventer->OnWriteProgress = [](TObject*, std::int32_t) { throw std::runtime_error("page failed"); };
    Report(12, 10, 5);

    TsbNameCollision collision{};
    std::memcpy(collision.Name, "A.TXT", 6);
    EngineCallback(3, nullptr, &collision, nullptr);
    EXPECT_EQ(+collision.Answer, caRenamed);
    std::int32_t count = 0;
    char name[] = "B.TXT";
    EngineCallback(0, &count, name, nullptr);
    EXPECT_EQ(count, 1);
    Report(12, 10, 7);
    EXPECT_EQ(sbLastPercent, 70);
    EXPECT_EQ(DuzeDeruCallback(1, 42, nullptr), 0);

    SetKeepAlive(nullptr);
    EXPECT_EQ(TakenFailureText(), "page failed");
}

TEST_F(CallBack, AFailureIsKeptForItsOwnThreadOnly)
{
    sbCallBackEventer->OnWriteProgress = [](TObject*, std::int32_t) { throw std::runtime_error("page failed"); };
    // The reporting thread keeps its failure while this one looks, then takes it before it ends.
    std::promise<void> kept, looked;
    std::thread reporter([&] {
        Report(12, 10, 5);
        kept.set_value();
        looked.get_future().wait();
        EXPECT_TRUE(TakeHandlerFailure());
    });
    kept.get_future().wait();
    EXPECT_FALSE(TakeHandlerFailure());
    looked.set_value();
    reporter.join();
}

// A thread whose handler failed, and one that only looked for a failure, end without a write to memory they have
// given back: the run of this program with the system's heap checks stops at such a write.
TEST_F(CallBack, ThreadsEndCleanlyAfterTheirHandlersFailedUnderHeapChecks)
{
    sbCallBackEventer->OnWriteProgress = [](TObject*, std::int32_t) { throw std::runtime_error("page failed"); };
    for (std::int64_t done = 1; done <= 4; ++done) {
        std::thread([&] {
            Report(12, 10, done);
            EXPECT_TRUE(TakeHandlerFailure());
        }).join();
        std::thread([] { EXPECT_FALSE(TakeHandlerFailure()); }).join();
    }
}

TEST_F(CallBack, CompressorProgress)
{
    EXPECT_EQ(DuzeDeruCallback(1, 42, nullptr), 0);
    EXPECT_EQ(DuzeDeruCallback(2, 43, nullptr), 0);
    EXPECT_EQ(buffer, (std::vector<std::int32_t>{42}));
    GrabberCallback(12, nullptr, nullptr, nullptr);
}

TEST(Rename, ISO9660Examples)
{
    struct Case { const char* name; std::int32_t counter; const char* want; } cases[] = {
        {"ABC.TXT;1", 1, "ABC1.TXT;1"}, {"LONGFILENAME.DAT", 2, "LONGFIL2.DAT"}, {"A", 5, "A05"},
        {"", 7, "007"},                 {"ABCDEFGH", 3, "ABCDEFGH3"},          {"ABCDEFGHI;1", 4, "ABCDEFG4;1"},
        {"X.TOOLONG", 12, "X.TOOLO12"}, {".A", 9, "9.A"},
    };
    for (auto c : cases) {
        char buf[COLLISION_NAME_SIZE] = {};
        std::strcpy(buf, c.name);
        sbISO9660RenameCounter = c.counter;
        RenameISO9660Collision(buf);
        EXPECT_STREQ(buf, c.want) << c.name;
        EXPECT_EQ(sbISO9660RenameCounter, c.counter + 1);
    }
}

TEST(Rename, ISO9660StaysInsideAnUnterminatedField)
{
    char field[COLLISION_NAME_SIZE + 4];
    std::memset(field, 'N', sizeof field);
    field[COLLISION_NAME_SIZE] = '#';
    sbISO9660RenameCounter = 1;
    RenameISO9660Collision(field, COLLISION_NAME_SIZE);
    EXPECT_STREQ(field, "NNNNNNN1");
    EXPECT_EQ(field[COLLISION_NAME_SIZE], '#');
}

TEST(Rename, JolietNameGetsTheStampAndUnderscores)
{
    char16_t buf[260] = u"My File.txt;1";
    RenameJolietCollisionAt(buf, 260, u"01.02.2024 13:45:00");
    EXPECT_EQ(std::u16string(buf), u"My_File_01_02_2024_13_45_00_txt;1");
}

TEST(Rename, LongJolietNameStaysInsideItsField)
{
    // The record's 520-byte field, followed by bytes that must survive.
    std::uint8_t record[COLLISION_NAME_SIZE + 8];
    std::memset(record, 0xAB, sizeof record);
    char16_t name[COLLISION_NAME_SIZE / 2];
    for (char16_t& c : name)
        c = u'L';
    std::u16string tail = u".iso";
    std::memcpy(name + 259 - tail.size(), tail.data(), tail.size() * 2);
    name[259] = 0;
    std::memcpy(record, name, sizeof name);

    char16_t work[COLLISION_NAME_SIZE / 2];
    std::memcpy(work, record, sizeof work);
    RenameJolietCollisionAt(work, COLLISION_NAME_SIZE / 2, u"2024-01-02 03:04:05");
    std::memcpy(record, work, sizeof work);

    for (std::size_t i = COLLISION_NAME_SIZE; i < sizeof record; ++i)
        EXPECT_EQ(record[i], 0xAB) << i;
    const std::u16string renamed(work);
    EXPECT_EQ(renamed.size(), 259u);
    EXPECT_EQ(renamed.substr(renamed.size() - 24), u"_2024-01-02_03_04_05_iso");
}

TEST(NameCollisionAnswer, FoldersMergeOtherwiseRenameAndTellBootImages)
{
    auto make = [](std::uint8_t kind, std::uint32_t a1, std::uint32_t a2) {
        TsbNameCollision r{};
        r.Kind = kind;
        r.Attributes1 = a1;
        r.Attributes2 = a2;
        if (kind == 0) {
            std::memcpy(r.Name, "BOOT.IMG", 9);
        } else {
            const char16_t n[] = u"boot.img";
            std::memcpy(r.Name, n, sizeof n);
        }
        return r;
    };
    auto joliet = make(1, 0x10, 0x11);
    NameCollision(joliet, "x/dir/sub");
    EXPECT_EQ(+joliet.Answer, caMergeFolders);

    auto isoFolders = make(0, 0x10, 0x10);  // ISO9660 folders are renamed, not merged
    sbISO9660RenameCounter = 1;
    NameCollision(isoFolders, "/BOOT/boot.IMG");
    EXPECT_EQ(+isoFolders.Answer, caBootImage);
    EXPECT_STREQ(reinterpret_cast<const char*>(isoFolders.Name), "BOOT1.IMG");

    auto file = make(0, 0, 0x10);
    NameCollision(file, "/a/boot.img.bak");
    EXPECT_EQ(+file.Answer, caRenamed);
    auto rootBoot = make(0, 0, 0);
    NameCollision(rootBoot, "/boot.img");
    EXPECT_EQ(+rootBoot.Answer, caBootImage);
    auto firstCharIsNotPath = make(0, 0, 0);
    NameCollision(firstCharIsNotPath, "boot.img");  // "oot.img"
    EXPECT_EQ(+firstCharIsNotPath.Answer, caRenamed);
    auto noPath = make(0, 0, 0);
    NameCollision(noPath, nullptr);
    EXPECT_EQ(+noPath.Answer, caRenamed);
}

#if defined(_WIN32)
// The second byte of U+8868 (0x95 0x5C) is a backslash: the file name is the whole "<U+8868>boot.img".
TEST(NameCollisionAnswer, TheFileNameIsCutOnWholeCharactersUnderCodePage932)
{
    CV_REQUIRE_CODE_PAGE(932);
    struct Case { const char* path; std::uint32_t answer; } cases[] = {
        {"/dir/\x95\x5C" "boot.img", caRenamed},
        {"/\x95\x5C" "boot.img", caRenamed},
        {"/\x95\x5C/boot.img", caBootImage},
    };
    for (auto c : cases) {
        TsbNameCollision file{};
        std::memcpy(file.Name, "BOOT.IMG", 9);
        NameCollision(file, c.path);
        EXPECT_EQ(+file.Answer, c.answer) << c.path;
    }
}
#endif
