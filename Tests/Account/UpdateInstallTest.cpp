// Installing an update into a temporary plug-in folder: download from the mock release feed, unpack, the swap
// with rollback, the journal and the start-up clean-up, and an apply killed part-way in a child process.

#include "OrlixAIUpdater.h"
#include "GameThreadPump.h"
#include "HAL/FileManager.h"
#include "Interfaces/IPluginManager.h"
#include "LogCapture.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "MockReleaseFeed.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedPluginMount.h"
#include "ScopedTempDirectory.h"
#include "StringPrinters.h"
#include "UnrealEdMisc.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. RunApplyInChild reads it to hand the parent's
// environment on.
extern char** environ;

namespace
{
	// Creates the missing parent folders first. A failed ASSERT ends this helper only, so the test
	// goes on and shows the loss in its own comparisons.
	void WriteText(const FString& Path, const FString& Text)
	{
		ASSERT_TRUE(IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true));
		ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *Path));
	}

	FString ReadText(const FString& Path)
	{
		FString Text;
		// The marker tells a missing file apart from an empty one and shows up readably in a
		// failed comparison.
		return FFileHelper::LoadFileToString(Text, *Path) ? Text : FString(TEXT("<missing>"));
	}

	bool Exists(const FString& Path)
	{
		return IFileManager::Get().FileExists(*Path);
	}

	// Every file under Root, relative, sorted, with its contents: a whole tree compared in one expectation.
	TMap<FString, FString> Snapshot(const FString& Root)
	{
		TArray<FString> Files;
		// Asks for files and not for folders, so an empty folder left behind makes no difference
		// to a comparison.
		IFileManager::Get().FindFilesRecursive(Files, *Root, TEXT("*"), true, false);
		TMap<FString, FString> Tree;
		// File is a copy because it is made relative in place below; its text has to be read
		// before that, while the path is still complete.
		for (FString File : Files)
		{
			const FString Text = ReadText(File);
			// The added slash marks Root as a folder. Without it the last part of Root would be
			// taken for a file name and would end up in front of each key.
			FPaths::MakePathRelativeTo(File, *(Root + TEXT("/")));
			Tree.Add(File, Text);
		}
		Tree.KeySort([](const FString& A, const FString& B) { return A < B; });
		return Tree;
	}

	// A plug-in folder with a descriptor, a binary and some content.
	void FillLiveTree(const FString& PluginDir)
	{
		WriteText(PluginDir / TEXT("OrlixAI.uplugin"), TEXT("{\"FileVersion\": 3, \"VersionName\": \"1.0.0\"}"));
		WriteText(PluginDir / TEXT("Binaries/Mac/UnrealEditor-OrlixAI.dylib"), TEXT("old binary"));
		WriteText(PluginDir / TEXT("Content/ui.html"), TEXT("old page"));
	}

	// Three of these files replace one of FillLiveTree's and one is new. The kill test's count of
	// nine steps rests on that, so adding a file to either tree changes it.
	void FillStagedTree(const FString& Staged)
	{
		WriteText(Staged / TEXT("OrlixAI/OrlixAI.uplugin"), TEXT("{\"FileVersion\": 3, \"VersionName\": \"1.1.0\"}"));
		WriteText(Staged / TEXT("OrlixAI/Binaries/Mac/UnrealEditor-OrlixAI.dylib"), TEXT("new binary"));
		WriteText(Staged / TEXT("OrlixAI/Content/ui.html"), TEXT("new page"));
		WriteText(Staged / TEXT("OrlixAI/Brand/New/File.txt"), TEXT("new file"));
	}

	FString JournalText(const FString& PluginDir)
	{
		// A missing journal reads as the "<missing>" marker, so a test that looks for a field in
		// it fails instead of passing by accident.
		return ReadText(PluginDir / TEXT("Intermediate/Update/journal.json"));
	}
}

TEST(UpdateApplyTest, StagedFilesReplaceLiveOnesKeepingOldCopiesAndMapWithOrWithoutTheLeadingFolder)
{
	for (const bool bLeadingFolder : {true, false})
	{
		SCOPED_TRACE(bLeadingFolder ? "archive under OrlixAI/" : "archive at its root");
		FScopedTempDirectory Temp;
		const FString PluginDir = Temp / TEXT("Plugin");
		FillLiveTree(PluginDir);
		const FString Staged = Temp / TEXT("staged");
		const FString Prefix = bLeadingFolder ? TEXT("OrlixAI/") : TEXT("");
		// The slash operator binds tighter than the plus, so this is the joined folder followed by
		// the name. Prefix brings its own slash, and joining an empty Prefix still ends the folder
		// in one.
		WriteText(Staged / Prefix + TEXT("OrlixAI.uplugin"), TEXT("new descriptor"));
		WriteText(Staged / Prefix + TEXT("Binaries/Mac/UnrealEditor-OrlixAI.dylib"), TEXT("new binary"));
		WriteText(Staged / Prefix + TEXT("Brand/New/File.txt"), TEXT("new file"));

		FString Error;
		ASSERT_TRUE(FOrlixAIUpdater::ApplyStagedTree(Staged, PluginDir, Error)) << TCHAR_TO_UTF8(*Error);
		EXPECT_TRUE(Error.IsEmpty());
		// A replaced file leaves its former text under ".old", and a new file has no such copy.
		// The page is not in the archive and stays as it was: an update does not delete live files
		// that it does not bring.
		const TMap<FString, FString> Expected = {
			{TEXT("Binaries/Mac/UnrealEditor-OrlixAI.dylib"), TEXT("new binary")},
			{TEXT("Binaries/Mac/UnrealEditor-OrlixAI.dylib.old"), TEXT("old binary")},
			{TEXT("Brand/New/File.txt"), TEXT("new file")},
			{TEXT("Content/ui.html"), TEXT("old page")},
			{TEXT("OrlixAI.uplugin"), TEXT("new descriptor")},
			{TEXT("OrlixAI.uplugin.old"), TEXT("{\"FileVersion\": 3, \"VersionName\": \"1.0.0\"}")},
		};
		TMap<FString, FString> Tree = Snapshot(PluginDir);
		// The journal stays after a finished apply, for the clean-up at the next start. It is
		// taken out here and looked at on its own below.
		Tree.Remove(TEXT("Intermediate/Update/journal.json"));
		// FindRef gives an empty string for a missing key, so the loop finds missing and changed
		// files; only the count finds surplus ones.
		EXPECT_EQ(Tree.Num(), Expected.Num());
		for (const TPair<FString, FString>& File : Expected)
		{
			EXPECT_EQ(Tree.FindRef(File.Key), File.Value) << TCHAR_TO_UTF8(*File.Key);
		}
		EXPECT_TRUE(JournalText(PluginDir).Contains(TEXT("\"complete\": true"))) << TCHAR_TO_UTF8(*JournalText(PluginDir));
	}
}

TEST(UpdateApplyTest, AFailedApplyLeavesTheLiveTreeAsItWas)
{
	struct FCase
	{
		const char* Reason;
		// Changes the two filled trees before the snapshot is taken, so what it does to the live
		// tree is part of the state that must be restored.
		TFunction<void(const FString& Staged, const FString& PluginDir)> Arrange;
		// Only the beginning is compared, since some of the messages go on with a path in the
		// temporary folder.
		const TCHAR* ErrorStart;
	};
	const FCase Cases[] = {
		{"\"..\" inside a binary's name is refused before any file moves",
			[](const FString& Staged, const FString&) { WriteText(Staged / TEXT("OrlixAI/Binaries/Mac/foo..bar.dylib"), TEXT("x")); },
			TEXT("Refusing unsafe staged path: OrlixAI/Binaries/Mac/foo..bar.dylib")},
		{"a binary cannot move in (a folder is in its way) after the other files were placed",
			[](const FString&, const FString& PluginDir) {
				// Puts a folder with a file in it where the binary has to go. A file cannot be
				// moved onto that, and by then other files are already in place and must be taken
				// back.
				IFileManager::Get().Delete(*(PluginDir / TEXT("Binaries/Mac/UnrealEditor-OrlixAI.dylib")));
				WriteText(PluginDir / TEXT("Binaries/Mac/UnrealEditor-OrlixAI.dylib/inside.txt"), TEXT("in the way"));
			},
			TEXT("Could not move staged file into place: ")},
		{"the staged file vanishes after its live file was moved aside",
			[](const FString& Staged, const FString&) {
				// Every file then replaces a live one, so the second one placed is moved aside first.
				IFileManager::Get().Delete(*(Staged / TEXT("OrlixAI/Brand/New/File.txt")));
				// Called after each placed file with the number placed so far. Staged is captured
				// by value because the hook is called after Arrange has returned.
				FOrlixAIUpdater::OnFilePlacedForTesting = [Staged](int32 Placed) {
					// After the first file the whole staged tree is deleted. The second live file
					// is then moved aside before its replacement turns out to be missing, so two
					// different states have to be undone.
					if (Placed == 1)
					{
						IFileManager::Get().DeleteDirectory(*Staged, false, true);
					}
				};
			},
			TEXT("Could not move staged file into place: ")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		FScopedTempDirectory Temp;
		const FString PluginDir = Temp / TEXT("Plugin");
		const FString Staged = Temp / TEXT("staged");
		FillLiveTree(PluginDir);
		FillStagedTree(Staged);
		Case.Arrange(Staged, PluginDir);
		// Taken after Arrange, so the folder in the way counts as part of the live tree.
		const TMap<FString, FString> Before = Snapshot(PluginDir);

		FLogCapture Log;
		FString Error;
		EXPECT_FALSE(FOrlixAIUpdater::ApplyStagedTree(Staged, PluginDir, Error));
		// The hook is static and would otherwise act on the applies of later cases and tests.
		FOrlixAIUpdater::OnFilePlacedForTesting = nullptr;
		EXPECT_TRUE(Error.StartsWith(Case.ErrorStart)) << TCHAR_TO_UTF8(*Error);
		TMap<FString, FString> After = Snapshot(PluginDir);
		// Equal numbers also mean that neither the journal nor a new file nor an ".old" copy is
		// left after the rollback.
		EXPECT_EQ(After.Num(), Before.Num());
		for (const TPair<FString, FString>& File : Before)
		{
			EXPECT_EQ(After.FindRef(File.Key), File.Value) << TCHAR_TO_UTF8(*File.Key);
		}
		EXPECT_FALSE(Exists(PluginDir / TEXT("OrlixAI.uplugin.old")));
	}
}

namespace
{
	// Shared by both halves of the kill test: the parent sets it, and its presence tells the child
	// test that it was started on purpose.
	constexpr const char* ChildStagedVariable = "ORLIX_UPDATE_CHILD_STAGED";

	// Runs this test program's UpdateApplyChild test in a new process, which applies Staged over PluginDir and
	// kills itself after KillAfter files; returns the signal that ended it (0 when it exited).
	int RunApplyInChild(const FString& Staged, const FString& PluginDir, int32 KillAfter)
	{
		// Has to match the name of the child test below; otherwise the new process runs no test,
		// exits normally and the caller gets 0 instead of a signal.
		const std::string Filter = "--gtest_filter=UpdateApplyChild.AppliesAndIsKilled";
		// These strings are locals of the whole function because the environment array only points
		// into them, and they must last until the process has been started.
		const std::string StagedEnv = std::string(ChildStagedVariable) + "=" + TCHAR_TO_UTF8(*Staged);
		const std::string PluginEnv = std::string("ORLIX_UPDATE_CHILD_PLUGIN=") + TCHAR_TO_UTF8(*PluginDir);
		const std::string KillEnv = "ORLIX_UPDATE_CHILD_KILL_AFTER=" + std::to_string(KillAfter);
		std::vector<char*> Environment;
		for (char** Variable = environ; *Variable; ++Variable)
		{
			Environment.push_back(*Variable);
		}
		for (const std::string* Extra : {&StagedEnv, &PluginEnv, &KillEnv})
		{
			// posix_spawn takes pointers to non-const characters but does not write through them,
			// so the cast is harmless.
			Environment.push_back(const_cast<char*>(Extra->c_str()));
		}
		// The end of the environment is marked by a null pointer, as it is for the argument list
		// below.
		Environment.push_back(nullptr);
		// On Linux this link names the program that is running, so the child runs the same test
		// binary wherever it was built.
		char Self[] = "/proc/self/exe";
		char* Arguments[] = {Self, const_cast<char*>(Filter.c_str()), nullptr};
		pid_t Child = 0;
		// posix_spawn returns an error number, or 0 when it succeeds. The -1 returned below is no
		// signal, so the caller's comparison with SIGKILL fails as well.
		if (posix_spawn(&Child, Self, nullptr, nullptr, Arguments, Environment.data()) != 0)
		{
			ADD_FAILURE() << "posix_spawn failed";
			return -1;
		}
		int Status = 0;
		// Blocks until the child is gone, so the parent looks at the plug-in folder only after the
		// last change to it.
		waitpid(Child, &Status, 0);
		// The raw status packs several things together; the signal number may be taken out only
		// after WIFSIGNALED has said that a signal ended the process.
		return WIFSIGNALED(Status) ? WTERMSIG(Status) : 0;
	}
}

// The child's half of the kill test; skipped when run on its own.
TEST(UpdateApplyChild, AppliesAndIsKilled)
{
	const char* Staged = std::getenv(ChildStagedVariable);
	if (!Staged)
	{
		GTEST_SKIP() << "runs only as the child of UpdateApplyTest.AnApplyKilledAtAnyStepLeavesAPluginThatStartsAndRollsBack";
	}
	// The parent sets this variable together with the one checked above, so behind that check it
	// can be read without a test for null.
	const int32 KillAfter = std::atoi(std::getenv("ORLIX_UPDATE_CHILD_KILL_AFTER"));
	FOrlixAIUpdater::OnApplyStepForTesting = [KillAfter](int32 Step) {
		if (Step == KillAfter)
		{
			// SIGKILL cannot be caught, so no destructor and no rollback code runs and the files
			// stay exactly as this step left them.
			std::raise(SIGKILL);
		}
	};
	FString Error;
	// The result is not looked at: the parent asks for a step between 1 and the last one, and the
	// hook ends the process there, before the call returns.
	FOrlixAIUpdater::ApplyStagedTree(UTF8_TO_TCHAR(Staged), UTF8_TO_TCHAR(std::getenv("ORLIX_UPDATE_CHILD_PLUGIN")), Error);
}

namespace
{
	// The live tree of the kill test, with a ".old" the updater never wrote beside a live file: not the clean-up's to delete.
	void FillKillTestLiveTree(const FString& PluginDir)
	{
		FillLiveTree(PluginDir);
		WriteText(PluginDir / TEXT("Notes.txt"), TEXT("notes"));
		WriteText(PluginDir / TEXT("Notes.txt.old"), TEXT("user's own copy"));
	}

	// How many changes an apply of the kill test's trees makes, counted in this process on a copy of them.
	int32 CountApplySteps()
	{
		FScopedTempDirectory Temp;
		FillKillTestLiveTree(Temp / TEXT("Plugin"));
		FillStagedTree(Temp / TEXT("staged"));
		int32 Steps = 0;
		// The hook is given the running number of the step, so the value left after the call is
		// the total.
		FOrlixAIUpdater::OnApplyStepForTesting = [&Steps](int32 Step) { Steps = Step; };
		FString Error;
		EXPECT_TRUE(FOrlixAIUpdater::ApplyStagedTree(Temp / TEXT("staged"), Temp / TEXT("Plugin"), Error)) << TCHAR_TO_UTF8(*Error);
		// The hook refers to the local Steps and must not outlive this function.
		FOrlixAIUpdater::OnApplyStepForTesting = nullptr;
		return Steps;
	}
}

TEST(UpdateApplyTest, AnApplyKilledAtAnyStepLeavesAPluginThatStartsAndRollsBack)
{
	const int32 Steps = CountApplySteps();
	// The journal, a copy and a placement for each of the three replaced files, one placement for the new file, the
	// finished journal.
	ASSERT_EQ(Steps, 9);
	// Steps are numbered from 1. A kill at 1 leaves only the open journal, and one at 9 comes just
	// after the journal was marked complete.
	for (int32 KillAfter = 1; KillAfter <= Steps; ++KillAfter)
	{
		SCOPED_TRACE(KillAfter);
		// Each round gets a mount and trees of its own, so nothing of an earlier kill is carried
		// over.
		FScopedPluginMount Plugin(TEXT("1.0.0"));
		const FString PluginDir = Plugin.GetPluginDir();
		FillKillTestLiveTree(PluginDir);
		FScopedTempDirectory Temp;
		FillStagedTree(Temp / TEXT("staged"));
		const TMap<FString, FString> Before = Snapshot(PluginDir);

		// Proves that the child died at the wanted step. An apply that ran to its end would make
		// the child exit, which gives 0.
		ASSERT_EQ(RunApplyInChild(Temp / TEXT("staged"), PluginDir, KillAfter), SIGKILL);
		const bool bFinished = KillAfter == Steps;
		// The journal is written as incomplete before the first file moves and marked complete by
		// the last step, so for kills at 1 to 8 it must still say false.
		EXPECT_TRUE(JournalText(PluginDir).Contains(bFinished ? TEXT("\"complete\": true") : TEXT("\"complete\": false"))) << TCHAR_TO_UTF8(*JournalText(PluginDir));

		// The next start: the plug-in manager looks for the descriptor again, and finds it, old or new.
		IPluginManager::Get().RefreshPluginsList();
		ASSERT_EQ(FOrlixAIUpdater::GetPluginDir(), PluginDir) << "the descriptor was missing: the plug-in would not load to roll back";
		FLogCapture Log;
		// Stands for the next start of the editor. The journal alone decides: an incomplete one
		// leads to a rollback with one warning, a complete one to the removal of the ".old"
		// copies.
		FOrlixAIUpdater::CleanupStaleFiles();
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("rolling back")), bFinished ? 0 : 1);
		// After a rollback the tree must equal the one before the apply. Both outcomes include
		// Notes.txt.old, which no journal lists.
		TMap<FString, FString> Expected = Before;
		if (bFinished)
		{
			// Adding under a key that exists replaces its value, so the first three lines change
			// entries and only the new file makes the map longer.
			Expected.Add(TEXT("OrlixAI.uplugin"), TEXT("{\"FileVersion\": 3, \"VersionName\": \"1.1.0\"}"));
			Expected.Add(TEXT("Binaries/Mac/UnrealEditor-OrlixAI.dylib"), TEXT("new binary"));
			Expected.Add(TEXT("Content/ui.html"), TEXT("new page"));
			Expected.Add(TEXT("Brand/New/File.txt"), TEXT("new file"));
		}
		const TMap<FString, FString> After = Snapshot(PluginDir);
		// The count rules out leftovers: after either outcome there must be no journal and no
		// ".old" copy of an updated file, and after a rollback no new file either.
		EXPECT_EQ(After.Num(), Expected.Num());
		for (const TPair<FString, FString>& File : Expected)
		{
			EXPECT_EQ(After.FindRef(File.Key), File.Value) << TCHAR_TO_UTF8(*File.Key);
		}
	}
}

TEST(UpdateCleanupTest, OnlyTheOldFilesAFinishedUpdateWroteAreRemovedAndOrphansAreKept)
{
	FScopedPluginMount Plugin(TEXT("1.0.0"));
	const FString PluginDir = Plugin.GetPluginDir();
	FillLiveTree(PluginDir);
	WriteText(PluginDir / TEXT("Notes.txt"), TEXT("notes"));
	WriteText(PluginDir / TEXT("Notes.txt.old"), TEXT("user's own copy"));
	WriteText(PluginDir / TEXT("Lonely.txt.old"), TEXT("no live file"));
	{
		// The block ends this capture before the second clean-up, which is counted by one of its
		// own.
		FLogCapture Log;
		FOrlixAIUpdater::CleanupStaleFiles();
		EXPECT_EQ(Log.GetLines().Num(), 0) << "without a journal nothing is walked or logged";
		EXPECT_TRUE(Exists(PluginDir / TEXT("Notes.txt.old")));
		EXPECT_TRUE(Exists(PluginDir / TEXT("Lonely.txt.old")));
	}

	FScopedTempDirectory Temp;
	FillStagedTree(Temp / TEXT("staged"));
	FString Error;
	ASSERT_TRUE(FOrlixAIUpdater::ApplyStagedTree(Temp / TEXT("staged"), PluginDir, Error)) << TCHAR_TO_UTF8(*Error);
	// The updated page then goes missing: its ".old" is the only copy left.
	IFileManager::Get().Delete(*(PluginDir / TEXT("Content/ui.html")));
	// Leftovers of a download and of an unpacked archive, as a stopped install could leave them;
	// the clean-up has to remove both.
	WriteText(PluginDir / TEXT("Intermediate/Update/pending.zip"), TEXT("zip"));
	WriteText(PluginDir / TEXT("Intermediate/Update/staged/OrlixAI.uplugin"), TEXT("staged"));

	FLogCapture Log;
	FOrlixAIUpdater::CleanupStaleFiles();
	EXPECT_FALSE(Exists(PluginDir / TEXT("OrlixAI.uplugin.old")));
	EXPECT_FALSE(Exists(PluginDir / TEXT("Binaries/Mac/UnrealEditor-OrlixAI.dylib.old")));
	// Removing this copy would lose the page altogether, so the clean-up keeps an ".old" file
	// whose live file is gone, even though the journal lists it.
	EXPECT_EQ(ReadText(PluginDir / TEXT("Content/ui.html.old")), TEXT("old page"));
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("Preserving ") + PluginDir / TEXT("Content/ui.html.old") + TEXT(" — live file missing")), 1);
	// Three live files were replaced, so there are three copies: two are removed and the page's is
	// kept. The new file never had one.
	EXPECT_EQ(Log.Count(ELogVerbosity::Log, TEXT("Cleanup: removed 2 post-update .old files, preserved 1 (live missing).")), 1);
	EXPECT_EQ(ReadText(PluginDir / TEXT("Notes.txt.old")), TEXT("user's own copy"));
	EXPECT_TRUE(Exists(PluginDir / TEXT("Lonely.txt.old")));
	EXPECT_FALSE(Exists(PluginDir / TEXT("Intermediate/Update/pending.zip")));
	EXPECT_FALSE(IFileManager::Get().DirectoryExists(*(PluginDir / TEXT("Intermediate/Update/staged"))));
	// The journal goes even though one copy was kept, so a later start finds nothing to do, as the
	// first block of this test shows.
	EXPECT_FALSE(Exists(PluginDir / TEXT("Intermediate/Update/journal.json")));
}

namespace
{
	// The archive with the unpacked size its headers state for the entry Name changed to Size, its bytes left as they are.
	std::string WithStatedSize(std::string Archive, const std::string& Name, uint32_t Size)
	{
		// Both offsets count from the first byte of the signature.
		struct FHeader
		{
			std::string Signature;
			size_t SizeOffset;
			size_t NameOffset;
		};
		// The ZIP format states the size twice, in the entry's local header and in the central
		// directory. Both are changed, so that the two agree.
		for (const FHeader& Header : {FHeader{std::string("PK\x03\x04", 4), 22, 30}, FHeader{std::string("PK\x01\x02", 4), 24, 46}})
		{
			for (size_t At = Archive.find(Header.Signature); At != std::string::npos; At = Archive.find(Header.Signature, At + 1))
			{
				// Picks out the wanted entry among the signatures found. Only the length of Name
				// is compared, so a longer name that begins with it would match as well.
				if (Archive.compare(At + Header.NameOffset, Name.size(), Name) == 0)
				{
					for (size_t Index = 0; Index < 4; ++Index)
					{
						// ZIP stores numbers with the lowest byte first: 0x50000000 is written as
						// 00 00 00 50.
						Archive[At + Header.SizeOffset + Index] = static_cast<char>((Size >> (8 * Index)) & 0xFF);
					}
				}
			}
		}
		return Archive;
	}
}

TEST(UpdateUnpackTest, AnArchiveHoldingAnythingButFilesAndFoldersIsRefusedBeforeAnythingIsStaged)
{
	const std::string Descriptor = "{\"FileVersion\": 3}";
	// In a Unix mode the leading octal 0120000 is the file type, here a symbolic link, and 0777
	// are the permissions.
	const FTestZipAttributes Link = FTestZipAttributes::Unix(0120777);
	struct FCase
	{
		const char* Why;
		std::string Archive;
		const TCHAR* Error;
	};
	// The kind of an entry is read according to the system that recorded it. For Unix and macOS it
	// is the mode in the upper 16 bits of the attributes. For Windows it is the attribute bits:
	// 0x20 alone is an ordinary file, and 0x420 adds the reparse point bit 0x400. The stated size
	// 0x50000000 is 1.25 x 2^30 bytes, past the limit of 1 GiB, although the entry holds only five
	// bytes.
	const FCase Cases[] = {
		{"files and folders as a Unix tool records them", BuildTestZip({{"OrlixAI/", ""}, {"OrlixAI/OrlixAI.uplugin", Descriptor}}), nullptr},
		{"a file recorded on Windows", BuildTestZip({{"OrlixAI/OrlixAI.uplugin", Descriptor, true, FTestZipAttributes{0, 0x20}}}), nullptr},
		{"a zip64 archive", BuildZip64TestZip({{"OrlixAI/", ""}, {"OrlixAI/OrlixAI.uplugin", Descriptor}}), nullptr},
		{"a symbolic link", BuildTestZip({{"OrlixAI/Readme.txt", "readme"}, {"OrlixAI/OrlixAI.uplugin", "/etc/passwd", false, Link}}),
			TEXT("Refusing zip entry that is neither a file nor a folder: OrlixAI/OrlixAI.uplugin")},
		{"a symbolic link recorded on macOS", BuildTestZip({{"OrlixAI/OrlixAI.uplugin", "/etc/passwd", false, FTestZipAttributes{19, 0120755u << 16}}}),
			TEXT("Refusing zip entry that is neither a file nor a folder: OrlixAI/OrlixAI.uplugin")},
		{"a named pipe", BuildTestZip({{"OrlixAI/pipe", "", false, FTestZipAttributes::Unix(0010644)}}),
			TEXT("Refusing zip entry that is neither a file nor a folder: OrlixAI/pipe")},
		{"a reparse point recorded on Windows", BuildTestZip({{"OrlixAI/OrlixAI.uplugin", "C:\\Windows", false, FTestZipAttributes{0, 0x420}}}),
			TEXT("Refusing zip entry that is neither a file nor a folder: OrlixAI/OrlixAI.uplugin")},
		{"a symbolic link in a zip64 archive", BuildZip64TestZip({{"OrlixAI/Readme.txt", "readme"}, {"OrlixAI/OrlixAI.uplugin", "/etc/passwd", false, Link}}),
			TEXT("Refusing zip entry that is neither a file nor a folder: OrlixAI/OrlixAI.uplugin")},
		{"an entry stated to unpack to 1.25 GiB", WithStatedSize(BuildTestZip({{"OrlixAI/Big.bin", "small", false}}), "OrlixAI/Big.bin", 0x50000000),
			TEXT("Refusing zip entry larger than 1 GiB: OrlixAI/Big.bin")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		FScopedTempDirectory Temp;
		const FString Zip = Temp / TEXT("pending.zip");
		const FString Staged = Temp / TEXT("staged");
		ASSERT_TRUE(FFileHelper::SaveArrayToFile(TArrayView<const uint8>(reinterpret_cast<const uint8*>(Case.Archive.data()), static_cast<int32>(Case.Archive.size())), *Zip));
		FString Error;
		const bool bUnpacked = FOrlixAIUpdater::UnpackArchive(Zip, Staged, Error);
		if (Case.Error)
		{
			EXPECT_FALSE(bUnpacked);
			EXPECT_EQ(Error, Case.Error);
			// In two of the link cases a harmless Readme.txt comes first. That it is not there
			// either shows that the entries are checked before the first one is written.
			EXPECT_FALSE(IFileManager::Get().DirectoryExists(*Staged)) << "nothing was staged";
			continue;
		}
		EXPECT_TRUE(bUnpacked) << TCHAR_TO_UTF8(*Error);
		EXPECT_EQ(ReadText(Staged / TEXT("OrlixAI/OrlixAI.uplugin")), UTF8_TO_TCHAR(Descriptor.c_str()));
	}
}

namespace
{
	// Feed comes before FeedUrl, which needs its origin. A test first calls Publish and then
	// Install with the URL it returns, since the updater accepts only the URL of its last check.
	class UpdateInstallTest : public ::testing::Test
	{
	protected:
		FMockReleaseFeed Feed;
		FScopedEnvironmentVariable FeedUrl{TEXT("ORLIX_RELEASE_FEED_URL"), UTF8_TO_TCHAR(Feed.GetOrigin().c_str())};
		FScopedPluginMount Plugin{TEXT("1.0.0")};

		// Fills the mounted folder with the files that the tests expect to be replaced, or to find
		// untouched.
		void SetUp() override { FillLiveTree(Plugin.GetPluginDir()); }

		// Publishes Archive as release 1.1.0 and runs a check, which vets its URL; returns the URL.
		FString Publish(const std::string& Archive, long long ManifestSize, int Status = 200, const std::string& Sha256 = "")
		{
			const std::string Url = Feed.ServeAsset("OrlixAI-1.1.0.zip", Archive, Status);
			// The rows that are not about the length pass -1 as ManifestSize, and their installs
			// then get past the comparison with the manifest's size.
			Feed.SetManifest(FMockReleaseFeed::ManifestFor("1.1.0", Url, ManifestSize, Sha256));
			std::optional<FOrlixAIUpdateInfo> Info;
			FOrlixAIUpdater::CheckAsync([&Info](FOrlixAIUpdateInfo Result) { Info = Result; });
			EXPECT_TRUE(PumpGameThreadUntil([&Info] { return Info.has_value(); }));
			EXPECT_TRUE(Info && Info->bHasMatchingAsset) << (Info ? TCHAR_TO_UTF8(*Info->Error) : "no answer");
			// Empty when no answer came, and an install started with that is then reported as a
			// failure.
			return Info ? Info->Url : FString();
		}

		std::pair<bool, FString> Install(const FString& Url)
		{
			std::optional<std::pair<bool, FString>> Result;
			FOrlixAIUpdater::InstallAsync(Url, [&Result](bool bOk, FString Error) {
				EXPECT_FALSE(Result.has_value()) << "called once";
				Result.emplace(bOk, Error);
			});
			EXPECT_TRUE(PumpGameThreadUntil([&Result] { return Result.has_value(); }));
			// The marker tells a callback that never came apart from an error reported by the
			// updater.
			return Result.value_or(std::make_pair(false, FString(TEXT("<no answer>"))));
		}
	};

	// Brings no page, so an install must leave the live Content/ui.html alone. The long deflated
	// binary makes unpacked and packed lengths clearly different.
	std::string ReleaseArchive()
	{
		return BuildTestZip({{"OrlixAI/", ""}, {"OrlixAI/OrlixAI.uplugin", "{\"FileVersion\": 3, \"VersionName\": \"1.1.0\"}", false},
			{"OrlixAI/Binaries/Mac/UnrealEditor-OrlixAI.dylib", std::string(300000, 'B'), true}, {"OrlixAI/Brand/New/File.txt", "new file", true}});
	}
}

TEST_F(UpdateInstallTest, AVettedReleaseInstallsAndTheNextStartUpTidiesUp)
{
	const FString PluginDir = Plugin.GetPluginDir();
	const std::string Archive = ReleaseArchive();
	std::string Digest = Sha256Hex(Archive);
	// The manifest gives the digest in upper case, so the comparison must not depend on the case
	// of the hex digits.
	std::transform(Digest.begin(), Digest.end(), Digest.begin(), ::toupper);
	const FString Url = Publish(Archive, static_cast<long long>(Archive.size()), 200, Digest);

	const auto [bOk, Error] = Install(Url);
	ASSERT_TRUE(bOk) << TCHAR_TO_UTF8(*Error);
	EXPECT_TRUE(Error.IsEmpty());
	EXPECT_TRUE(ReadText(PluginDir / TEXT("OrlixAI.uplugin")).Contains(TEXT("1.1.0")));
	// The unpacked length, which shows that the entry was inflated and not copied as it stood in
	// the archive.
	EXPECT_EQ(IFileManager::Get().FileSize(*(PluginDir / TEXT("Binaries/Mac/UnrealEditor-OrlixAI.dylib"))), 300000);
	EXPECT_EQ(ReadText(PluginDir / TEXT("Binaries/Mac/UnrealEditor-OrlixAI.dylib.old")), TEXT("old binary"));
	EXPECT_EQ(ReadText(PluginDir / TEXT("Brand/New/File.txt")), TEXT("new file"));
	EXPECT_EQ(ReadText(PluginDir / TEXT("Content/ui.html")), TEXT("old page"));
	// The download and the unpacked tree go as soon as the install is done, while the ".old"
	// copies wait for the clean-up at the next start.
	EXPECT_FALSE(Exists(PluginDir / TEXT("Intermediate/Update/pending.zip")));
	EXPECT_FALSE(IFileManager::Get().DirectoryExists(*(PluginDir / TEXT("Intermediate/Update/staged"))));

	FOrlixAIUpdater::CleanupStaleFiles();
	EXPECT_FALSE(Exists(PluginDir / TEXT("OrlixAI.uplugin.old")));
	EXPECT_FALSE(Exists(PluginDir / TEXT("Binaries/Mac/UnrealEditor-OrlixAI.dylib.old")));

	// The count belongs to the process and may already be above 0, so only the difference is
	// tested.
	const int32 Restarts = FUnrealEdMisc::Get().GetRestartRequestCountForTesting();
	FOrlixAIUpdater::RestartEditor();
	EXPECT_EQ(FUnrealEdMisc::Get().GetRestartRequestCountForTesting(), Restarts + 1);
	EXPECT_TRUE(FUnrealEdMisc::Get().GetLastRestartRequestForTesting().bWarn);
	EXPECT_FALSE(FUnrealEdMisc::Get().GetLastRestartRequestForTesting().OverrideRestartCommandLine.IsSet());
}

TEST_F(UpdateInstallTest, EveryRefusalLeavesTheLiveTreeUntouched)
{
	const FString PluginDir = Plugin.GetPluginDir();
	const std::string Good = ReleaseArchive();
	// Two names of the same length, 13 characters, so that one can be written over the other
	// without moving anything in the archive.
	std::string Duplicated = BuildTestZip({{"OrlixAI/a.txt", "first"}, {"OrlixAI/b.txt", "second"}});
	// Changes the name in the local header and in the central directory. Each search starts again
	// at the beginning and ends because the replacement no longer holds the name searched for.
	for (size_t At = Duplicated.find("OrlixAI/b.txt"); At != std::string::npos; At = Duplicated.find("OrlixAI/b.txt"))
	{
		Duplicated.replace(At, 13, "OrlixAI/a.txt");
	}
	std::string Damaged = BuildTestZip({{"OrlixAI/OrlixAI.uplugin", std::string(2000, 'd') + "tail", false}});
	Damaged[Damaged.find("tail")] = 'T';
	struct FCase
	{
		const char* Reason;
		std::string Archive;
		long long ManifestSize;
		int Status;
		FString Expected;
		std::string Sha256 = "";
	};
	const FCase Cases[] = {
		{"a 404", Good, -1, 404, TEXT("Download HTTP 404.")},
		{"an empty answer", "", -1, 200, TEXT("Empty download response.")},
		{"a length other than the manifest's", Good, static_cast<long long>(Good.size()) + 1, 200,
			FString::Printf(TEXT("Download size %lld does not match the manifest (%lld)."), static_cast<int64>(Good.size()), static_cast<int64>(Good.size()) + 1)},
		{"not a zip", "PK but not really", -1, 200, TEXT("Downloaded zip is invalid or corrupt.")},
		{"a parent reference", BuildTestZip({{"OrlixAI/ok.txt", "ok"}, {"../escape.txt", "x"}}), -1, 200, TEXT("Refusing unsafe path in zip: ../escape.txt")},
		{"a parent reference inside", BuildTestZip({{"OrlixAI/../../escape.txt", "x"}}), -1, 200, TEXT("Refusing unsafe path in zip: OrlixAI/../../escape.txt")},
		{"an absolute name", BuildTestZip({{"/tmp/escape.txt", "x"}}), -1, 200, TEXT("Refusing unsafe path in zip: /tmp/escape.txt")},
		{"a drive letter", BuildTestZip({{"C:/escape.txt", "x"}}), -1, 200, TEXT("Refusing unsafe path in zip: C:/escape.txt")},
		{"two entries of one name", Duplicated, -1, 200, TEXT("Refusing unsafe path in zip: OrlixAI/a.txt")},
		{"an entry failing its checksum", Damaged, -1, 200, TEXT("Read failed for entry: OrlixAI/OrlixAI.uplugin")},
		{"folders only", BuildTestZip({{"OrlixAI/", ""}, {"OrlixAI/Binaries/", ""}}), -1, 200, TEXT("Downloaded zip holds no files.")},
		{"a symbolic link to /etc/passwd in the descriptor's place",
			BuildTestZip({{"OrlixAI/Readme.txt", "readme"}, {"OrlixAI/OrlixAI.uplugin", "/etc/passwd", false, FTestZipAttributes::Unix(0120777)}}), -1, 200,
			TEXT("Refusing zip entry that is neither a file nor a folder: OrlixAI/OrlixAI.uplugin")},
		{"bytes other than the manifest's digest", Good, -1, 200, TEXT("Download digest does not match the manifest."), Sha256Hex(Good + "x")},
		{"a digest that is not 64 hex digits", Good, -1, 200, TEXT("Download digest does not match the manifest."), "not-a-digest"},
	};
	// Taken once for all rows. They run one after the other on the same plug-in folder, so a
	// refusal must also leave nothing behind that spoils the next install.
	const TMap<FString, FString> Before = Snapshot(PluginDir);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Reason);
		const FString Url = Publish(Case.Archive, Case.ManifestSize, Case.Status, Case.Sha256);
		const auto [bOk, Error] = Install(Url);
		EXPECT_FALSE(bOk);
		EXPECT_EQ(Error, Case.Expected);
		TMap<FString, FString> After = Snapshot(PluginDir);
		// This loop finds files that were changed or removed; the one after it finds files that
		// were added, and allows them only in the updater's working folder.
		for (const TPair<FString, FString>& File : Before)
		{
			EXPECT_EQ(After.FindRef(File.Key), File.Value) << TCHAR_TO_UTF8(*File.Key);
		}
		for (const TPair<FString, FString>& File : After)
		{
			EXPECT_TRUE(Before.Contains(File.Key) || File.Key.StartsWith(TEXT("Intermediate/Update/"))) << "written: " << TCHAR_TO_UTF8(*File.Key);
		}
		// The place next to the plug-in folder and the absolute path named in the archive: neither
		// may have received the file.
		EXPECT_FALSE(Exists(FPaths::GetPath(PluginDir) / TEXT("escape.txt")));
		EXPECT_FALSE(Exists(TEXT("/tmp/escape.txt")));
		// Size and digest are checked on the downloaded bytes before these are saved. The other
		// refusals may come later, so the archive may be there for them.
		if (Case.Expected.StartsWith(TEXT("Download size")) || Case.Expected.StartsWith(TEXT("Download digest")))
		{
			EXPECT_FALSE(Exists(PluginDir / TEXT("Intermediate/Update/pending.zip"))) << "a download the manifest does not vouch for is never written";
		}
	}
}

TEST_F(UpdateInstallTest, OnlyTheCheckedUrlOneInstallAtATimeAndAMountedPluginAreAccepted)
{
	const std::string Archive = ReleaseArchive();
	const FString Url = Publish(Archive, -1);
	std::optional<std::pair<bool, FString>> Refused;
	// The whole URL is compared, so even an added query is refused. The callback runs before
	// InstallAsync returns, which is why no pump is needed.
	FOrlixAIUpdater::InstallAsync(Url + TEXT("?other"), [&Refused](bool bOk, FString Error) { Refused.emplace(bOk, Error); });
	ASSERT_TRUE(Refused.has_value()) << "refused at once";
	EXPECT_EQ(Refused->second, TEXT("Update URL does not match the last update check."));

	// The download is slow, so the second request finds the first one running.
	FMockBackendReply Slow;
	Slow.Body = Archive;
	Slow.DelayMs = 300;
	// Replaces the answer under the same path, so the URL vetted above stays valid and only the
	// transfer becomes slow.
	Feed.GetServer().SetRoute("GET", "/downloads/OrlixAI-1.1.0.zip", Slow);
	std::optional<std::pair<bool, FString>> First;
	FOrlixAIUpdater::InstallAsync(Url, [&First](bool bOk, FString Error) { First.emplace(bOk, Error); });
	// Cleared so that the next has_value speaks of the second request and not of the refusal
	// above.
	Refused.reset();
	FOrlixAIUpdater::InstallAsync(Url, [&Refused](bool bOk, FString Error) { Refused.emplace(bOk, Error); });
	ASSERT_TRUE(Refused.has_value());
	EXPECT_EQ(Refused->second, TEXT("An install is already in progress."));
	ASSERT_TRUE(PumpGameThreadUntil([&First] { return First.has_value(); }));
	// The refused second request must not disturb the first one, which still runs to a successful
	// end.
	EXPECT_TRUE(First->first) << TCHAR_TO_UTF8(*First->second);

	FScopedPluginMount Unmounted(TEXT(""), FScopedPluginMount::EMount::NotMounted);
	// A check also works without a mounted plug-in, so this URL is vetted and the refusal below
	// can only come from the missing folder.
	const FString VettedAgain = Publish(Archive, -1);
	Refused.reset();
	FOrlixAIUpdater::InstallAsync(VettedAgain, [&Refused](bool bOk, FString Error) { Refused.emplace(bOk, Error); });
	ASSERT_TRUE(Refused.has_value());
	EXPECT_EQ(Refused->second, TEXT("Plugin install dir not found."));

	Feed.GetServer().Stop();
	FScopedPluginMount Remounted(TEXT("1.0.0"));
	// The same URL is accepted once a plug-in is mounted again. The earlier refusal therefore
	// neither used up the check nor left an install marked as running, and the error comes from
	// the stopped server.
	EXPECT_EQ(Install(VettedAgain).second, TEXT("Network error downloading update."));
}
