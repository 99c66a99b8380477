// The bridge's asset, clipboard and pasted-image calls through the page's binding. The pasteboard program
// /usr/bin/swift is replaced by a fake that writes a PNG and prints its Base64, prints nothing, or fails.

#include "BridgeTestSupport.h"

#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetTestUtils.h"
#include "Blueprint/UserWidget.h"
#include "Editor.h"
#include "GameFramework/Actor.h"
#include "HAL/FileManager.h"
#include "LogCapture.h"
#include "Misc/Paths.h"
#include "OrlixAIFileUtils.h"
#include "SparseFile.h"
#include "StringPrinters.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "WidgetBlueprint.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace BridgeTest;

namespace
{
	/** A 1 x 1 PNG image. */
	const TCHAR* const TinyPngBase64 = TEXT("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==");

	// Runs each test with the pasteboard program replaced by a shell script that the test steers
	// through files. The order matters: choose a mode with SetFakeMode, paste, then look at the
	// page calls and the clipboard folder. With no mode file the script's mode is empty and falls
	// to its last branch, so a test that forgets to choose one sees a failed program.
	class BridgeAssetsTest : public FBridgeTest
	{
	protected:
		void SetUp() override
		{
			FBridgeTest::SetUp();
			// The fake reads what to do from a file: "image", "empty" or "fail"; "gated" waits for the gate file first.
			const FString Fake = WriteScript(Tools, TEXT("fake-swift.sh"),
				FString::Printf(TEXT("printf '%%s\\n%%s\\n' \"$1\" \"$2\" > '%s'\n"
									 "mode=$(cat '%s')\n"
									 "if [ \"$mode\" = gated ]; then while [ ! -e '%s' ]; do sleep 0.01; done; mode=image; fi\n"
									 "case \"$mode\" in\n"
									 "image) printf '%%s' '%s' | base64 -d > \"$2\"; printf '%%s\\n' '%s' ;;\n"
									 "empty) ;;\n"
									 "*) echo 'error: no pasteboard'; exit 1 ;;\n"
									 "esac\n"),
					*ArgumentsRecord, *ModeFile, *GateFile, TinyPngBase64, TinyPngBase64));
			// The substitute is set through a static call, not on the fixture, so it has to be
			// taken back in TearDown.
			FPlatformProcess::SetProgramSubstituteForTesting(TEXT("/usr/bin/swift"), Fake);
		}

		void TearDown() override
		{
			// Done before the base tears down, so that later tests do not start this fixture's
			// script.
			FPlatformProcess::SetProgramSubstituteForTesting(TEXT("/usr/bin/swift"), FString());
			FBridgeTest::TearDown();
		}

		// The script reads the mode when it starts, so this must come before the paste. A failed
		// write ends only this helper: the test is marked as failed, but its remaining lines still
		// run.
		void SetFakeMode(const TCHAR* Mode) const { ASSERT_TRUE(FFileHelper::SaveStringToFile(Mode, *ModeFile)); }

		/** Pastes once and waits until the page has heard of it; the number of pastes answered so far. */
		int32 PasteAndAwait()
		{
			// Counted before the call, so an answer that comes quickly still counts as new.
			const int32 Before = Answers();
			// EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function
			// that returns a value. The call itself returns an empty string; the image arrives
			// later through a callback.
			EXPECT_EQ(CallString(TEXT("getclipboardimage")), TEXT("")) << "answers at once";
			EXPECT_TRUE(PumpGameThreadUntil([&] { return Answers() > Before; }));
			return Answers();
		}

		// A paste is answered through one callback or the other, so the wait works for both
		// outcomes. After an empty, a failed and a successful paste this is 1 + 2 = 3.
		int32 Answers() const { return CallsOf(TEXT("onClipboardImage")).Num() + CallsOf(TEXT("onClipboardImageEmpty")).Num(); }

		static FString ClipboardDir() { return FPaths::ProjectSavedDir() / TEXT("OrlixAI") / TEXT("clipboard"); }

		// One argument per line, written before the script looks at its mode, so the arguments are
		// recorded for failing runs too. The initialisers can use Tools because base class members
		// are built first.
		FString ArgumentsRecord = Tools / TEXT("swift-arguments.txt");
		FString ModeFile = Tools / TEXT("mode.txt");
		// Only the "gated" mode looks for this file. Its existence is enough; the content is not
		// read.
		FString GateFile = Tools / TEXT("gate");
	};
}

TEST_F(BridgeAssetsTest, APastedImageIsSavedWithItsBase64AndAnnouncedWithItsNameAndFileAddress)
{
	SetFakeMode(TEXT("image"));
	PasteAndAwait();
	// Fatal, because the next line takes the first element.
	ASSERT_EQ(CallsOf(TEXT("onClipboardImage")).Num(), 1);
	const FString Script = CallsOf(TEXT("onClipboardImage"))[0];
	FString Filename;
	// Drops everything up to and including filename:' and then cuts at the next quote, so
	// "filename:'clipboard_0.png', ..." leaves clipboard_0.png.
	ASSERT_TRUE(Script.Split(TEXT("filename:'"), nullptr, &Filename));
	Filename = Filename.Left(Filename.Find(TEXT("'")));
	ASSERT_TRUE(Filename.StartsWith(TEXT("clipboard_")) && Filename.EndsWith(TEXT(".png"))) << TCHAR_TO_UTF8(*Script);
	const FString ImagePath = ClipboardDir() / Filename;
	EXPECT_TRUE(Script.Contains(TEXT("path:'file://") + FPaths::ConvertRelativePathToFull(ImagePath) + TEXT("'"))) << TCHAR_TO_UTF8(*Script);
	EXPECT_TRUE(FPaths::FileExists(ImagePath));
	// The page passes the bare name, not the path. The fake prints a newline after the Base64
	// text, and that newline must not come back.
	EXPECT_EQ(CallString(TEXT("readimagebase64"), {Str(Filename)}), TinyPngBase64);

	// The script and the image path reach the program as two arguments; the path is not part of the program.
	TArray<FString> Arguments;
	ASSERT_TRUE(FFileHelper::LoadFileToStringArray(Arguments, *ArgumentsRecord));
	EXPECT_EQ(Arguments, (TArray<FString>{ClipboardDir() / TEXT("clipboard_image.swift"), ImagePath}));
	FString Program;
	// The Swift script is still on disk after the paste, so its text can be checked here.
	ASSERT_TRUE(FFileHelper::LoadFileToString(Program, *Arguments[0]));
	// A script that reads the image path from its arguments need not change from paste to paste,
	// and no path has to be escaped into Swift source.
	EXPECT_FALSE(Program.Contains(Filename));
	EXPECT_TRUE(Program.Contains(TEXT("CommandLine.arguments")));
}

TEST_F(BridgeAssetsTest, NoImageOrAFailedProgramAnswersEmptyAndEachPasteGetsItsOwnNumber)
{
	// "empty" prints nothing and exits with 0; "fail" prints an error line and exits with 1. The
	// page must get the same answer for both, and the error line must not be taken for image data.
	for (const TCHAR* Mode : {TEXT("empty"), TEXT("fail")})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Mode));
		SetFakeMode(Mode);
		PasteAndAwait();
	}
	// The whole script is compared, including the guard that makes the call do nothing on a page
	// without this callback.
	const FString Empty = TEXT("window.onClipboardImageEmpty && window.onClipboardImageEmpty()");
	EXPECT_EQ(CallsOf(TEXT("onClipboardImageEmpty")), (TArray<FString>{Empty, Empty}));
	EXPECT_TRUE(CallsOf(TEXT("onClipboardImage")).IsEmpty());

	SetFakeMode(TEXT("image"));
	PasteAndAwait();
	TArray<FString> Saved;
	IFileManager::Get().FindFiles(Saved, *(ClipboardDir() / TEXT("*.png")), true, false);
	// Three pastes, but one PNG: the first two must leave no image file behind.
	ASSERT_EQ(Saved.Num(), 1);
	EXPECT_TRUE(CallsOf(TEXT("onClipboardImage"))[0].Contains(TEXT("filename:'") + Saved[0] + TEXT("'")));
	// If only successful pastes advanced the number, a count from 0 would still give 0 here. Just
	// that value is ruled out; the exact number is left open.
	EXPECT_NE(Saved[0], FString(TEXT("clipboard_0.png"))) << "the two earlier pastes took their numbers";
}

TEST_F(BridgeAssetsTest, AnImageForAPanelClosedMeanwhileIsDroppedWithAWarning)
{
	// The gate fixes the order of events. Without it the program could finish before the panel is
	// gone, and the image would be delivered normally.
	SetFakeMode(TEXT("gated"));
	// PasteAndAwait cannot be used here, since it waits for an answer on the page and the panel is
	// about to go.
	Call(TEXT("getclipboardimage"));
	Panel.Reset();
	// Ends the script's polling loop; it then produces a real image, so the only obstacle to
	// delivery is the missing panel.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("go"), *GateFile));
	EXPECT_TRUE(PumpGameThreadUntil([&] { return Log.Count(ELogVerbosity::Warning, TEXT("[OrlixAI] Panel expired, can't deliver clipboard image")) == 1; }));
}

TEST_F(BridgeAssetsTest, Base64IsReadOnlyForPlainNamesInTheClipboardFolder)
{
	// The text for pic.png lives in pic.png.b64. The blanks and the newline around AAAA make the
	// trimming visible.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("  AAAA \n"), *(ClipboardDir() / TEXT("pic.png.b64"))));
	// Really exists where "../secret" plus ".b64" leads, so the empty answer in the table comes
	// from refusing the name and not from a missing file.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("SECRET"), *(ClipboardDir() / TEXT("../secret.b64"))));
	// Serves the absolute path tried after the table: that path plus ".b64" names this file.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("SECRET"), *(Home / TEXT("c:secret.b64"))));
	struct FCase
	{
		const TCHAR* Filename;
		const TCHAR* Expected;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("pic.png"), TEXT("AAAA"), "trimmed text of the saved file"},
		{TEXT("missing.png"), TEXT(""), "no such file"},
		{TEXT("../secret"), TEXT(""), "two dots"},
		{TEXT("..secret"), TEXT(""), "two dots anywhere"},
		{TEXT("sub/pic.png"), TEXT(""), "a slash"},
		{TEXT("..\\secret"), TEXT(""), "a backslash"},
		{TEXT("c:secret"), TEXT(""), "a colon"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// A refused name and a missing file look alike to the page: both give an empty string.
		EXPECT_EQ(CallString(TEXT("readimagebase64"), {Str(Case.Filename)}), Case.Expected);
	}
	// Kept out of the table because this path is put together at run time, while the table holds
	// pointers to literals.
	EXPECT_EQ(CallString(TEXT("readimagebase64"), {Str(Home / TEXT("c:secret"))}), TEXT("")) << "an absolute path";
}

TEST_F(BridgeAssetsTest, Base64IsReadOnlyFromARegularFileReachedWithoutALinkAndWithinItsCap)
{
	const FString Saved = FPaths::ProjectSavedDir();
	// Mirrors the layout below the saved folder, so that when a link replaces one of those
	// folders, pic.png still leads to an existing file. Its text differs from AAAA, which shows
	// which file was read.
	const FString Outside = Home / TEXT("Outside");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("OUTSIDE"), *(Outside / TEXT("OrlixAI/clipboard/pic.png.b64"))));
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("AAAA"), *(ClipboardDir() / TEXT("pic.png.b64"))));
	ASSERT_EQ(symlink(TCHAR_TO_UTF8(*(Outside / TEXT("OrlixAI/clipboard/pic.png.b64"))), TCHAR_TO_UTF8(*(ClipboardDir() / TEXT("link.png.b64")))), 0);
	// Opening a pipe for reading normally blocks until a writer appears, and here none ever does.
	// A blocking open would hang this test rather than fail it.
	ASSERT_EQ(mkfifo(TCHAR_TO_UTF8(*(ClipboardDir() / TEXT("pipe.png.b64"))), 0600), 0);
	ASSERT_TRUE(MakeSparseFile(ClipboardDir() / TEXT("huge.png.b64"), OneAndAHalfGiB));
	// The smallest size that must be refused, to catch a limit that is off by one.
	ASSERT_TRUE(MakeSparseFile(ClipboardDir() / TEXT("over.png.b64"), OrlixAIFileUtils::MaxClipboardBase64Bytes + 1));
	{
		// Hides the fixture's log inside this block, so only warnings from these cases are
		// counted.
		FLogCapture Log;
		struct FCase
		{
			const TCHAR* Filename;
			const TCHAR* Expected;
			// Tells the refusals apart: a file over the cap is reported with this warning, while
			// the link and the pipe are turned down without it.
			int32 TooLargeWarnings;
			const char* Why;
		};
		const FCase Cases[] = {
			{TEXT("pic.png"), TEXT("AAAA"), 0, "a regular file"},
			{TEXT("link.png"), TEXT(""), 0, "a link out of the folder"},
			{TEXT("pipe.png"), TEXT(""), 0, "a pipe, opened without waiting for a writer"},
			{TEXT("huge.png"), TEXT(""), 1, "a file of gigabytes"},
			{TEXT("over.png"), TEXT(""), 1, "one byte over the Base64 text of the largest image served"},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Why);
			// The log keeps growing over the loop, so each case is judged by its increase:
			// huge.png takes the count from 0 to 1, over.png from 1 to 2.
			const int32 Before = Log.Count(ELogVerbosity::Warning, TEXT("of a pasted image's Base64 text; not read."));
			EXPECT_EQ(CallString(TEXT("readimagebase64"), {Str(Case.Filename)}), Case.Expected);
			EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("of a pasted image's Base64 text; not read.")) - Before, Case.TooLargeWarnings);
		}
	}

	// A linked clipboard folder, then a linked OrlixAI folder, lead out of the project: nothing is read through them.
	IFileManager::Get().DeleteDirectory(*ClipboardDir(), false, true);
	// The real folder had to be deleted first, since symlink fails when the name is taken.
	ASSERT_EQ(symlink(TCHAR_TO_UTF8(*(Outside / TEXT("OrlixAI/clipboard"))), TCHAR_TO_UTF8(*ClipboardDir())), 0);
	EXPECT_EQ(CallString(TEXT("readimagebase64"), {Str(TEXT("pic.png"))}), TEXT(""));
	// Removes the link and not its target. It goes before the recursive delete of the folder
	// above, so that delete meets no way into Outside, whose file the next step needs.
	unlink(TCHAR_TO_UTF8(*ClipboardDir()));
	IFileManager::Get().DeleteDirectory(*(Saved / TEXT("OrlixAI")), false, true);
	// Now the link sits one level higher and the clipboard folder behind it is a real one, so
	// checking the last folder alone would not notice.
	ASSERT_EQ(symlink(TCHAR_TO_UTF8(*(Outside / TEXT("OrlixAI"))), TCHAR_TO_UTF8(*(Saved / TEXT("OrlixAI")))), 0);
	EXPECT_EQ(CallString(TEXT("readimagebase64"), {Str(TEXT("pic.png"))}), TEXT(""));
	unlink(TCHAR_TO_UTF8(*(Saved / TEXT("OrlixAI"))));
}

TEST_F(BridgeAssetsTest, OnlyWebAddressesOpenInTheBrowser)
{
	// Includes near misses: a leading blank before a valid address, and "httpx", which starts like
	// an accepted scheme.
	const TCHAR* Refused[] = {TEXT("file:///etc/passwd"), TEXT("javascript:alert(1)"), TEXT(""), TEXT(" https://example.com"), TEXT("ftp://example.com"),
		TEXT("/Applications/Calculator.app"), TEXT("--help"), TEXT("httpx://example.com")};
	for (const TCHAR* Url : Refused)
	{
		Call(TEXT("openinbrowser"), {Str(Url)});
	}
	// One warning for each refused text, the empty one included, so 8 in all.
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("OpenInBrowser: refused")), static_cast<int32>(UE_ARRAY_COUNT(Refused)));
	Call(TEXT("openinbrowser"), {Str(TEXT("https://docs.example.com/a?b=1&c='x'"))});
	// The scheme is accepted in capitals, and the address must be passed on as written.
	Call(TEXT("openinbrowser"), {Str(TEXT("HTTP://localhost:8080/"))});
	ASSERT_TRUE(WaitForOpenedUrls(2));
	TArray<FString> Opened = OpenedUrls();
	// The two addresses may be recorded in either order. Sorting puts "HTTP:" before "https:",
	// because ':' comes before 's' whether or not case counts.
	Opened.Sort();
	EXPECT_EQ(Opened, (TArray<FString>{TEXT("HTTP://localhost:8080/"), TEXT("https://docs.example.com/a?b=1&c='x'")})) << "nothing else was opened";
}

TEST_F(BridgeAssetsTest, AssetsAreFoundByNameAndClassAndOpenedByPackageOrObjectPath)
{
	ASSERT_TRUE(SaveTestAsset(MakeTestBlueprint(TEXT("/Game/Blueprints/BP_Door"), AActor::StaticClass())));
	UBlueprint* Hud = MakeTestBlueprint(TEXT("/Game/UI/WBP_Hud"), UUserWidget::StaticClass(), UWidgetBlueprint::StaticClass());
	ASSERT_TRUE(SaveTestAsset(Hud));
	// The argument makes the scan synchronous, so both saved assets are registered before the
	// first search.
	FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);

	// With both filters empty, rows are expected, but only their shape is checked and not their
	// number.
	const TArray<TSharedPtr<FJsonValue>> All = ParseArray(CallString(TEXT("searchassets"), {Str(TEXT("")), Str(TEXT(""))}));
	ASSERT_FALSE(All.IsEmpty());
	for (const TSharedPtr<FJsonValue>& Row : All)
	{
		EXPECT_TRUE(Row->AsObject()->HasTypedField<EJson::String>(TEXT("path")) && Row->AsObject()->HasTypedField<EJson::String>(TEXT("name"))
			&& Row->AsObject()->HasTypedField<EJson::String>(TEXT("class")));
	}
	// Part of the name in another case is enough to match. The returned path is the object path,
	// package and asset name joined by a dot.
	EXPECT_EQ(CallString(TEXT("searchassets"), {Str(TEXT("door")), Str(TEXT("Blueprint"))}),
		TEXT("[{\"path\":\"/Game/Blueprints/BP_Door.BP_Door\",\"name\":\"BP_Door\",\"class\":\"Blueprint\"}]"));
	// The quote and bracket in the class name must not leak into the reply, which has to stay a
	// valid empty array.
	EXPECT_EQ(CallString(TEXT("searchassets"), {Str(TEXT("")), Str(TEXT("NoSuchClass\"]"))}), TEXT("[]"));

	// The stand-in editor opens Widget Blueprints (and materials) in an asset editor.
	struct FCase
	{
		const TCHAR* Path;
		bool bOpens;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("Game/UI/WBP_Hud"), false, "no leading slash"},
		{TEXT("/Game/UI/WBP_Nothing"), false, "no such asset"},
		{TEXT("/Game/UI/../../../etc/passwd"), false, "a path out of the project"},
		{TEXT("/Game/UI/"), false, "a folder"},
		{TEXT("  /Game/UI/WBP_Hud  "), true, "a package path, trimmed"},
		{TEXT("/Game/UI/WBP_Hud.WBP_Hud"), true, "an object path"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		EXPECT_EQ(CallBool(TEXT("openasset"), {Str(Case.Path)}), Case.bOpens);
	}
	// Two rows open the same asset by different paths, yet it is listed once, and the refused rows
	// have added nothing.
	EXPECT_EQ(GEditor->GetEditorSubsystem<UAssetEditorSubsystem>()->GetAllEditedAssets(), TArray<UObject*>{Hud});
}

TEST_F(BridgeAssetsTest, TheClipboardTextGoesBothWays)
{
	// Holds what quoting or a narrow encoding could damage: a line break, both kinds of quote, a
	// backslash, Cyrillic letters and a character outside the 16-bit range.
	const FString Text = TEXT("line 1\nпривет 'quoted' \"double\" \\ 😀");
	Call(TEXT("setclipboard"), {Str(Text)});
	EXPECT_EQ(CallString(TEXT("getclipboard")), Text);
}
