#include "CoreMinimal.h"
#include "LoopbackHttp.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTempDirectory.h"
#include "StringPrinters.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Misc/FileHelper.h"
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
	const FString EditorPath = FString(UTF8_TO_TCHAR(ORLIX_BINARIES_DIR)) / TEXT("orlix-editor");

	// Each editor serves its tools on a free port of its own, so runs sharing the machine do not collide on the
	// default one.
	pid_t SpawnEditor(const FString& ProjectDir)
	{
		FScopedEnvironmentVariable ServerPort{TEXT("ORLIXAI_PORT"), *FString::FromInt(static_cast<int32>(FindFreeLoopbackPort()))};
		const FTCHARToUTF8 Program(*EditorPath);
		const FTCHARToUTF8 Project(*ProjectDir);
		char* Argv[] = {const_cast<char*>(Program.Get()), const_cast<char*>("--project"), const_cast<char*>(Project.Get()), nullptr};
		pid_t Pid = 0;
		return posix_spawn(&Pid, Program.Get(), nullptr, nullptr, Argv, environ) == 0 ? Pid : -1;
	}

	int WaitForExitCode(pid_t Pid)
	{
		int Status = 0;
		waitpid(Pid, &Status, 0);
		return WIFEXITED(Status) ? WEXITSTATUS(Status) : -WTERMSIG(Status);
	}

	// Generous, so that a sanitizer build on a busy machine still starts in time.
	constexpr int32 LogLineAttempts = 1200;

	bool WaitForLogLine(const FString& LogPath, const TCHAR* Line)
	{
		for (int32 Attempt = 0; Attempt < LogLineAttempts; ++Attempt)
		{
			FString Text;
			if (FFileHelper::LoadFileToString(Text, *LogPath) && Text.Contains(Line))
			{
				return true;
			}
			FPlatformProcess::Sleep(0.05f);
		}
		return false;
	}
}

TEST(EditorProcessTest, RefusesAFolderThatIsNotAProject)
{
	FScopedTempDirectory Empty;
	EXPECT_EQ(WaitForExitCode(SpawnEditor(Empty / TEXT("missing"))), 2);
	EXPECT_EQ(WaitForExitCode(SpawnEditor(Empty.GetPath())), 2);
}

TEST(EditorProcessTest, StartsOnAProjectAndStopsCleanlyOnSignals)
{
	for (const int Signal : {SIGINT, SIGTERM})
	{
		SCOPED_TRACE(Signal);
		FScopedTempDirectory Project;
		ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("{\"FileVersion\": 3}"), *(Project / TEXT("Test.uproject"))));
		const pid_t Pid = SpawnEditor(Project.GetPath());
		ASSERT_GT(Pid, 0);
		const FString LogPath = Project / TEXT("Saved/Logs/Test.log");
		const bool bReady = WaitForLogLine(LogPath, TEXT("Orlix ready"));
		// Stopped whatever happened, so that a failed start leaves no editor behind.
		kill(Pid, Signal);
		EXPECT_EQ(WaitForExitCode(Pid), 0);
		ASSERT_TRUE(bReady);
		EXPECT_TRUE(WaitForLogLine(LogPath, TEXT("Orlix shutting down...")));
	}
}

TEST(EditorProcessTest, OpensTheSampleProjectWithItsAssetsRegistered)
{
	FScopedHomeDirectory Home;
	FScopedTempDirectory Copy;
	const std::filesystem::path Sample(ORLIX_SOURCE_DIR "/Samples/DemoProject");
	const std::filesystem::path Target(TCHAR_TO_UTF8(*Copy.GetPath()));
	std::filesystem::copy(Sample / "DemoProject.uproject", Target);
	std::filesystem::copy(Sample / "Content", Target / "Content", std::filesystem::copy_options::recursive);
	const pid_t Pid = SpawnEditor(Copy.GetPath());
	ASSERT_GT(Pid, 0);
	const FString LogPath = Copy / TEXT("Saved/Logs/DemoProject.log");
	const bool bReady = WaitForLogLine(LogPath, TEXT("Orlix ready"));
	kill(Pid, SIGTERM);
	EXPECT_EQ(WaitForExitCode(Pid), 0);
	ASSERT_TRUE(bReady);
	FString Log;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Log, *LogPath));
	// The sample project's 21 assets and the engine's own content, every file readable.
	EXPECT_TRUE(Log.Contains(TEXT("Asset registry knows 29 package files"))) << TCHAR_TO_UTF8(*Log);
	EXPECT_FALSE(Log.Contains(TEXT("Skipping"))) << TCHAR_TO_UTF8(*Log);
}
