// The zip reader and the update check: version comparison, the feed origin, and the feed's answers through the
// real HTTP client against the mock release feed on loopback.

#include "OrlixAIUpdater.h"
#include "FileUtilities/ZipArchiveReader.h"
#include "GameThreadPump.h"
#include "HAL/PlatformFileManager.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "MockReleaseFeed.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedPluginMount.h"
#include "ScopedTempDirectory.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{
	// The file name is fixed, so a second call with the same Dir overwrites the first archive. A
	// test that needs two archives at once needs two directories.
	FString WriteBytes(const FScopedTempDirectory& Dir, const std::string& Bytes)
	{
		const FString Path = Dir / TEXT("archive.zip");
		TArray<uint8> Data(reinterpret_cast<const uint8*>(Bytes.data()), static_cast<int32>(Bytes.size()));
		EXPECT_TRUE(FFileHelper::SaveArrayToFile(Data, *Path));
		return Path;
	}

	FString AsText(const TArray<uint8>& Bytes)
	{
		// The bytes carry no terminating zero, so they pass through a std::string of known length
		// first. The conversion then stops at the first zero byte, which makes this fit for text
		// only.
		return FString(UTF8_TO_TCHAR(std::string(reinterpret_cast<const char*>(Bytes.GetData()), Bytes.Num()).c_str()));
	}
}

TEST(ZipArchiveReaderTest, ListsEntriesInArchiveOrderAndReadsStoredAndDeflated)
{
	FScopedTempDirectory Dir;
	const std::string Big(100000, 'x');
	// The third field chooses deflate over plain storage. 100000 equal characters shrink to far
	// fewer bytes, so the reader has to go by the unpacked length and not by the length in the
	// archive.
	const FString Path = WriteBytes(Dir, BuildTestZip({{"b.txt", "stored", false}, {"Folder/", ""}, {"Folder/a.txt", Big, true}, {"empty.txt", "", true}}));
	FZipArchiveReader Reader(FPlatformFileManager::Get().GetPlatformFile().OpenRead(*Path));
	ASSERT_TRUE(Reader.IsValid());
	// Compares order as well as content: folders are listed like files, with their trailing slash,
	// and nothing is sorted.
	EXPECT_EQ(Reader.GetFileNames(), (TArray<FString>{TEXT("b.txt"), TEXT("Folder/"), TEXT("Folder/a.txt"), TEXT("empty.txt")}));
	TArray<uint8> Bytes;
	ASSERT_TRUE(Reader.TryReadFile(TEXT("b.txt"), Bytes));
	EXPECT_EQ(AsText(Bytes), TEXT("stored"));
	ASSERT_TRUE(Reader.TryReadFile(TEXT("Folder/a.txt"), Bytes));
	EXPECT_EQ(Bytes.Num(), 100000);
	// Bytes still holds the 100000 bytes of the read before, so this also shows that a successful
	// read replaces the array's content, even when the entry is empty.
	ASSERT_TRUE(Reader.TryReadFile(TEXT("empty.txt"), Bytes));
	EXPECT_EQ(Bytes.Num(), 0);
	EXPECT_FALSE(Reader.TryReadFile(TEXT("missing.txt"), Bytes));
	EXPECT_FALSE(Reader.TryReadFile(TEXT("B.TXT"), Bytes)) << "names match as stored";
}

TEST(ZipArchiveReaderTest, DamagedArchivesAreInvalidAndDamagedEntriesReadFalse)
{
	FScopedTempDirectory Dir;
	// Data that does not compress, so the deflated entry is as long as its text.
	std::string Noise(4000, '\0');
	// A fixed seed gives the same noise on each run, so a failure can be repeated.
	uint32 Seed = 12345;
	for (char& Byte : Noise)
	{
		Seed = Seed * 1103515245u + 12345u;
		// Takes the top byte of the state, because the low bits of a generator that wraps at a
		// power of two repeat after a short cycle and could be compressed.
		Byte = static_cast<char>(Seed >> 24);
	}
	// "tail" marks a spot that occurs once in the stored entry, whose text stands unchanged in the
	// archive, so the damage below can be aimed by a plain search.
	const std::string Good = BuildTestZip({{"a.txt", std::string(4000, 'a') + "tail", false}, {"b.txt", Noise, true}});
	for (const auto& [Bytes, Reason] : std::initializer_list<std::pair<std::string, const char*>>{
			 {"", "an empty file"}, {"not a zip at all", "text"}, {Good.substr(0, Good.size() / 2), "cut in half, no central directory"}})
	{
		SCOPED_TRACE(Reason);
		FZipArchiveReader Reader(FPlatformFileManager::Get().GetPlatformFile().OpenRead(*WriteBytes(Dir, Bytes)));
		EXPECT_FALSE(Reader.IsValid());
		EXPECT_TRUE(Reader.GetFileNames().IsEmpty());
	}
	// A null handle is what OpenRead gives for a file it cannot open, so the reader must take it
	// as an invalid archive.
	FZipArchiveReader NoHandle(nullptr);
	EXPECT_FALSE(NoHandle.IsValid());

	// A changed byte inside each entry's data: the stored one fails its checksum, the deflated one its stream or checksum.
	std::string Damaged = Good;
	// Swaps one letter and keeps the length, so each offset in the archive still holds and only
	// the entry's checksum is wrong.
	Damaged[Damaged.find("tail")] = 'T';
	// The first "b.txt" is the name in the entry's local header, just ahead of its data. 2000
	// bytes further on is about the middle of some 4000 bytes of deflated data.
	const size_t Deflated = Good.find("b.txt") + 2000;
	// Exclusive-or with a value other than zero changes the byte whatever it was.
	Damaged[Deflated] = static_cast<char>(Damaged[Deflated] ^ 0x5a);
	FZipArchiveReader Reader(FPlatformFileManager::Get().GetPlatformFile().OpenRead(*WriteBytes(Dir, Damaged)));
	// The directory at the end of the archive was not touched, so the archive opens and the damage
	// shows only when an entry is read.
	ASSERT_TRUE(Reader.IsValid());
	TArray<uint8> Bytes;
	EXPECT_FALSE(Reader.TryReadFile(TEXT("a.txt"), Bytes));
	EXPECT_FALSE(Reader.TryReadFile(TEXT("b.txt"), Bytes));
}

namespace
{
	// An output device that keeps what it is given, without joining the log.
	class FRecordingDevice : public FOutputDevice
	{
	public:
		void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override
		{
			// The text is copied into an FString, so the line stays valid after the caller's
			// buffer is gone.
			Lines.Add({Category, Verbosity, FString(V)});
		}

		TArray<FLogCapture::FLine> Lines;
	};
}

TEST(ZipArchiveReaderTest, FailuresGoToTheGivenErrorHandlerElseTheLog)
{
	// Two directories, because WriteBytes gives each archive the same file name.
	FScopedTempDirectory NotZipDir;
	FScopedTempDirectory DamagedDir;
	std::string Damaged = BuildTestZip({{"a.txt", std::string(4000, 'a') + "tail", false}});
	Damaged[Damaged.find("tail")] = 'T';
	const FString NotZip = WriteBytes(NotZipDir, "not a zip at all");
	const FString DamagedZip = WriteBytes(DamagedDir, Damaged);
	IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
	{
		SCOPED_TRACE("an archive that does not open, without a handler: the log");
		// The capture is in place before the reader is built, so that a message given while the
		// archive is being opened is counted.
		FLogCapture Log;
		const FZipArchiveReader Reader(PlatformFile.OpenRead(*NotZip));
		EXPECT_FALSE(Reader.IsValid());
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Not a readable zip archive")), 1);
	}
	{
		SCOPED_TRACE("an archive that does not open, with a handler: the handler only");
		FLogCapture Log;
		FRecordingDevice Handler;
		const FZipArchiveReader Reader(PlatformFile.OpenRead(*NotZip), &Handler);
		EXPECT_FALSE(Reader.IsValid());
		// Stops the test here when nothing was recorded, since the lines below index the first
		// element.
		ASSERT_EQ(Handler.Lines.Num(), 1);
		EXPECT_EQ(Handler.Lines[0].Verbosity, ELogVerbosity::Warning);
		EXPECT_TRUE(Handler.Lines[0].Message.StartsWith(TEXT("Not a readable zip archive"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Handler.Lines[0].Message);
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Not a readable zip archive")), 0);
	}
	{
		SCOPED_TRACE("a damaged entry: the handler when given; the log stays quiet either way");
		FLogCapture Log;
		FRecordingDevice Handler;
		// No handler is given to the constructor, so the one passed to the second read applies to
		// that call alone.
		const FZipArchiveReader Reader(PlatformFile.OpenRead(*DamagedZip));
		ASSERT_TRUE(Reader.IsValid());
		TArray<uint8> Bytes;
		EXPECT_FALSE(Reader.TryReadFile(TEXT("a.txt"), Bytes));
		EXPECT_FALSE(Reader.TryReadFile(TEXT("a.txt"), Bytes, &Handler));
		// Two reads failed and one line was recorded, the one for the read that was given the
		// handler.
		ASSERT_EQ(Handler.Lines.Num(), 1);
		EXPECT_EQ(TCHAR_TO_UTF8(*Handler.Lines[0].Message), std::string("Could not read a.txt from the zip archive"));
		// Counts warnings of any text, so a message about the damaged entry in other words would
		// be noticed too.
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
	}
}

TEST(UpdateCheckTest, VersionsCompareByTheirFirstThreeNumbers)
{
	struct FCase
	{
		const TCHAR* A;
		const TCHAR* B;
		int32 Expected;
		const char* Reason;
	};
	// Traced for "vv1.2.3": dropping one v leaves "v1", "2" and "3"; "v1" has no leading digit and
	// counts as 0, which makes 0.2.3. For "1..2" the empty piece goes and "2" moves up to second
	// place, which makes 1.2.0.
	const FCase Cases[] = {
		{TEXT("v1.2.3"), TEXT("1.2.3"), 0, "a leading v is dropped"},
		{TEXT(" V1.2.3 "), TEXT("1.2.3"), 0, "white space and an upper-case V"},
		{TEXT("vv1.2.3"), TEXT("0.2.3"), 0, "only one v is dropped; the piece left has no leading digit"},
		{TEXT("1.2.3-beta.1"), TEXT("1.2.3"), 0, "a pre-release label is ignored"},
		{TEXT("1.2.4-rc1"), TEXT("1.2.3"), 1, "a newer pre-release is newer"},
		{TEXT("1.2"), TEXT("1.2.0"), 0, "missing numbers are 0"},
		{TEXT("1.10.0"), TEXT("1.9.9"), 1, "numbers, not text"},
		{TEXT("1.2.3.9"), TEXT("1.2.3.1"), 0, "a fourth number is ignored"},
		{TEXT("1..2"), TEXT("1.2.0"), 0, "empty pieces are dropped"},
		{TEXT("1.x.3"), TEXT("1.0.3"), 0, "a piece without digits is 0"},
		{TEXT("3rc1"), TEXT("3.0.0"), 0, "leading digits only"},
		{TEXT("0.9"), TEXT("1.0"), -1, "older"},
		{TEXT("1.0.0"), TEXT(""), 1, "no installed version is 0.0.0"},
		{TEXT("99999999999999999999999"), TEXT("1"), 1, "a number too large saturates"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		EXPECT_EQ(FOrlixAIUpdater::CompareSemver(Case.A, Case.B), Case.Expected);
		// With the sides swapped the result must be the exact negative, so each row tests both
		// directions, and the equal rows must give 0 twice.
		EXPECT_EQ(FOrlixAIUpdater::CompareSemver(Case.B, Case.A), -Case.Expected);
	}
}

TEST(UpdateCheckTest, TheFeedOverrideIsHonouredOnlyForHttpsOrLoopbackHttp)
{
	struct FCase
	{
		const TCHAR* Value;
		const TCHAR* Expected;
		bool bWarns;
	};
	// An accepted value loses its trailing slash. A refused one falls back to the default origin
	// with one warning, while an unset variable falls back silently. A host that merely begins
	// with the loopback address is refused, so the whole host has to be compared; a single slash
	// after the scheme is refused even for https.
	const FCase Cases[] = {
		{TEXT("https://feed.example.test/"), TEXT("https://feed.example.test"), false},
		{TEXT("http://127.0.0.1:8123"), TEXT("http://127.0.0.1:8123"), false},
		{TEXT("http://localhost:9"), TEXT("http://localhost:9"), false},
		{TEXT("http://feed.example.test"), TEXT("https://releases.orlix.ai"), true},
		{TEXT("http://127.0.0.1.evil.test"), TEXT("https://releases.orlix.ai"), true},
		{TEXT("ftp://127.0.0.1"), TEXT("https://releases.orlix.ai"), true},
		{TEXT("http:/feed.example.test"), TEXT("https://releases.orlix.ai"), true},
		{TEXT("https:/feed.example.test"), TEXT("https://releases.orlix.ai"), true},
		{TEXT("http://a@b@127.0.0.1"), TEXT("https://releases.orlix.ai"), true},
		{nullptr, TEXT("https://releases.orlix.ai"), false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Value ? TCHAR_TO_UTF8(Case.Value) : "unset");
		FScopedEnvironmentVariable Feed(TEXT("ORLIX_RELEASE_FEED_URL"), Case.Value);
		// A new capture for each case, so the count is that of one call and does not add up over
		// the loop.
		FLogCapture Log;
		EXPECT_EQ(FOrlixAIUpdater::GetReleaseFeedUrl(), Case.Expected);
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("ORLIX_RELEASE_FEED_URL")), Case.bWarns ? 1 : 0);
	}
}

namespace
{
	// Feed is declared before FeedUrl, whose initialiser asks it for its origin. The tests then go
	// through Check, which waits for the updater's callback.
	class UpdateCheckFeedTest : public ::testing::Test
	{
	protected:
		FMockReleaseFeed Feed;
		FScopedEnvironmentVariable FeedUrl{TEXT("ORLIX_RELEASE_FEED_URL"), UTF8_TO_TCHAR(Feed.GetOrigin().c_str())};
		// Asked from the updater instead of written out, so that the assets match whichever engine
		// version the tests are built against.
		const std::string Engine = TCHAR_TO_UTF8(*FOrlixAIUpdater::GetCurrentEngineVersion());

		FOrlixAIUpdateInfo Check()
		{
			// An optional tells "no answer yet" apart from an answer whose fields are all empty.
			std::optional<FOrlixAIUpdateInfo> Result;
			FOrlixAIUpdater::CheckAsync([&Result](FOrlixAIUpdateInfo Info) {
				// The callback touches a local of Check without a lock, which holds only because
				// it runs on the same thread as the pump that waits for it.
				EXPECT_TRUE(IsInGameThread());
				EXPECT_FALSE(Result.has_value()) << "called once";
				Result = Info;
			});
			EXPECT_TRUE(PumpGameThreadUntil([&Result] { return Result.has_value(); }));
			// After a timeout the caller gets an empty record, so its comparisons still run and
			// fail one by one.
			return Result.value_or(FOrlixAIUpdateInfo());
		}

		// The values are pasted in without escaping, so they must hold no quotes or backslashes.
		// Extra has to bring its own leading comma, as in ,"size":1234.
		std::string Asset(const std::string& InEngine, const std::string& Platform, const std::string& Url, const std::string& Extra = "")
		{
			return "{\"engine\":\"" + InEngine + "\",\"platform\":\"" + Platform + "\",\"url\":\"" + Url + "\"" + Extra + "}";
		}
	};
}

TEST_F(UpdateCheckFeedTest, TheFeedsAnswersBecomeTheRecord)
{
	const std::string Https = "https://cdn.example.test/";
	struct FCase
	{
		const char* Reason;
		FString Installed;
		int Status;
		std::string Body;
		FOrlixAIUpdateInfo Expected;
	};
	// Notes comes last here so that it can default to the "n" that Latest writes, but it stands
	// third in the record. The record is filled by position, so a change to its field order has to
	// be followed here.
	auto Info = [](FString Current, FString Latest, FString Url, int64 Size, bool bUpdate, bool bAsset, FString Error = FString(), FString Notes = TEXT("n")) {
		return FOrlixAIUpdateInfo{Current, Latest, Notes, Url, Size, bUpdate, bAsset, Error};
	};
	auto Latest = [](const std::string& Version, const std::string& Assets) {
		return "{\"latest\":{\"version\":\"" + Version + "\",\"notes\":\"n\",\"assets\":[" + Assets + "]}}";
	};
	// The matching asset with its size. The rows that expect no update use it too, which shows
	// that its url and size stay out of the record unless the feed's version is newer.
	const std::string Mine = Asset(Engine, "Mac", Https + "mine.zip", ",\"size\":1234");
	// In the row on the first usable match, 7 and "x" are no objects, the "mac" asset has an empty
	// url, and "MAC" is taken in spite of its case; it states no size, hence 0, and Mine is not
	// reached. An engine of Engine + ".1" shows that the engine must match in full. Notes survive
	// a missing version, but not an answer that cannot be parsed.
	const FCase Cases[] = {
		{"a newer version with a matching asset", TEXT("1.0.0"), 200, Latest("1.1.0", Mine), Info(TEXT("1.0.0"), TEXT("1.1.0"), UTF8_TO_TCHAR((Https + "mine.zip").c_str()), 1234, true, true)},
		{"the same version: no update, no asset lookup", TEXT("1.1.0"), 200, Latest("v1.1.0", Mine), Info(TEXT("1.1.0"), TEXT("v1.1.0"), TEXT(""), 0, false, false)},
		{"an older feed version", TEXT("2.0.0"), 200, Latest("1.9.9", Mine), Info(TEXT("2.0.0"), TEXT("1.9.9"), TEXT(""), 0, false, false)},
		{"a pre-release of the installed version", TEXT("1.2.3"), 200, Latest("1.2.3-beta.1", Mine), Info(TEXT("1.2.3"), TEXT("1.2.3-beta.1"), TEXT(""), 0, false, false)},
		{"no version name counts as 0.0.0", TEXT(""), 200, Latest("0.0.1", Mine), Info(TEXT(""), TEXT("0.0.1"), UTF8_TO_TCHAR((Https + "mine.zip").c_str()), 1234, true, true)},
		{"only Windows and other engines", TEXT("1.0.0"), 200,
			Latest("1.1.0", Asset(Engine, "Windows", Https + "w.zip") + "," + Asset("4.27", "Mac", Https + "o.zip") + "," + Asset(Engine + ".1", "Mac", Https + "p.zip")),
			Info(TEXT("1.0.0"), TEXT("1.1.0"), TEXT(""), 0, true, false)},
		{"the first usable match wins; empty url and non-objects are passed over", TEXT("1.0.0"), 200,
			Latest("1.1.0", "7,\"x\"," + Asset(Engine, "mac", "") + "," + Asset(Engine, "MAC", Https + "second.zip") + "," + Mine),
			Info(TEXT("1.0.0"), TEXT("1.1.0"), UTF8_TO_TCHAR((Https + "second.zip").c_str()), 0, true, true)},
		{"an asset over plain http to a remote host does not match", TEXT("1.0.0"), 200,
			Latest("1.1.0", Asset(Engine, "Mac", "http://cdn.example.test/a.zip")), Info(TEXT("1.0.0"), TEXT("1.1.0"), TEXT(""), 0, true, false)},
		{"notes without a version", TEXT("1.0.0"), 200, "{\"latest\":{\"notes\":\"n\"}}", Info(TEXT("1.0.0"), TEXT(""), TEXT(""), 0, false, false, TEXT("Manifest 'latest.version' missing."))},
		{"a 404", TEXT("1.0.0"), 404, "{}", Info(TEXT("1.0.0"), TEXT(""), TEXT(""), 0, false, false, TEXT("Manifest HTTP 404."), TEXT(""))},
		{"not JSON", TEXT("1.0.0"), 200, "<html>", Info(TEXT("1.0.0"), TEXT(""), TEXT(""), 0, false, false, TEXT("Manifest JSON parse failed."), TEXT(""))},
		{"an empty 204", TEXT("1.0.0"), 204, "", Info(TEXT("1.0.0"), TEXT(""), TEXT(""), 0, false, false, TEXT("Manifest JSON parse failed."), TEXT(""))},
		{"deeply nested", TEXT("1.0.0"), 200, "{\"latest\":" + std::string(5000, '[') + std::string(5000, ']') + "}",
			Info(TEXT("1.0.0"), TEXT(""), TEXT(""), 0, false, false, TEXT("Manifest JSON parse failed."), TEXT(""))},
		{"latest of the wrong type", TEXT("1.0.0"), 200, "{\"latest\":\"1.1.0\"}", Info(TEXT("1.0.0"), TEXT(""), TEXT(""), 0, false, false, TEXT("Manifest missing 'latest' field."), TEXT(""))},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		// Mounted anew for each row, since the installed version is what the feed's version is
		// compared with.
		FScopedPluginMount Plugin(Case.Installed);
		Feed.SetManifest(Case.Body, Case.Status);
		const FOrlixAIUpdateInfo Result = Check();
		EXPECT_EQ(Result.Current, Case.Expected.Current);
		EXPECT_EQ(Result.Latest, Case.Expected.Latest);
		EXPECT_EQ(Result.Notes, Case.Expected.Notes);
		EXPECT_EQ(Result.Url, Case.Expected.Url);
		EXPECT_EQ(Result.Size, Case.Expected.Size);
		EXPECT_EQ(Result.bHasUpdate, Case.Expected.bHasUpdate);
		EXPECT_EQ(Result.bHasMatchingAsset, Case.Expected.bHasMatchingAsset);
		EXPECT_EQ(Result.Error, Case.Expected.Error);
	}
	const std::vector<FMockBackendRequest> Requests = Feed.GetServer().GetRequests();
	// Guards the indexing below. Only the first request is looked at, because the rows differ in
	// the answer and not in what is asked.
	ASSERT_FALSE(Requests.empty());
	EXPECT_EQ(Requests[0].Method, "GET");
	EXPECT_EQ(Requests[0].Path, "/functions/v1/releases-latest");
	EXPECT_EQ(Requests[0].Header("Accept"), "application/json");
	EXPECT_EQ(Requests[0].Header("Cache-Control"), "no-cache");
}

TEST_F(UpdateCheckFeedTest, WithoutThePluginOrTheFeedTheCheckStillAnswersOnce)
{
	FScopedPluginMount Plugin(TEXT(""), FScopedPluginMount::EMount::NotMounted);
	Feed.SetManifest(FMockReleaseFeed::ManifestFor("0.1.0", "https://cdn.example.test/a.zip"));
	FOrlixAIUpdateInfo Result = Check();
	EXPECT_TRUE(Result.Current.IsEmpty());
	EXPECT_TRUE(Result.bHasUpdate) << "a plug-in the manager does not find counts as 0.0.0";

	// The variable still names the old origin, so the next check goes to a server that no longer
	// answers. Check must get its callback all the same, with an error in the record.
	Feed.GetServer().Stop();
	Result = Check();
	EXPECT_EQ(Result.Error, TEXT("Network error fetching update manifest."));
}
