#include "CoreMinimal.h"
#include "LoopbackHttp.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTempDirectory.h"
#include "StringPrinters.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>
#include <spawn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
	const FString EditorPath = FString(UTF8_TO_TCHAR(ORLIX_BINARIES_DIR)) / TEXT("orlix-editor");

	// Each editor serves its tools on a free port of its own, so runs sharing the machine do not collide on the
	// default one.
	pid_t SpawnEditor(const FString& ProjectDir, uint32 Port = FindFreeLoopbackPort())
	{
		FScopedEnvironmentVariable ServerPort{TEXT("ORLIXAI_PORT"), *FString::FromInt(static_cast<int32>(Port))};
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

	/** The sample project (project file, content and source) copied into Folder. */
	void CopySampleProject(const FString& Folder)
	{
		const std::filesystem::path Sample(ORLIX_SOURCE_DIR "/Samples/DemoProject");
		const std::filesystem::path Target(TCHAR_TO_UTF8(*Folder));
		std::filesystem::copy(Sample / "DemoProject.uproject", Target);
		std::filesystem::copy(Sample / "Content", Target / "Content", std::filesystem::copy_options::recursive);
		std::filesystem::copy(Sample / "Source", Target / "Source", std::filesystem::copy_options::recursive);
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


TEST(EditorProcessTest, ATakenToolServerPortEndsTheEditorWithTheReasonAndLeavesTheTokenFileAlone)
{
	FScopedHomeDirectory Home;
	const FString TokenPath = Home / TEXT(".orlix/server_token");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("the token of the editor that holds the port"), *TokenPath));
	FScopedTempDirectory Project;
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("{\"FileVersion\": 3}"), *(Project / TEXT("Test.uproject"))));
	const int Socket = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	ASSERT_EQ(bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)), 0);
	ASSERT_EQ(listen(Socket, 1), 0);
	socklen_t Length = sizeof(Address);
	ASSERT_EQ(getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length), 0);
	const uint32 TakenPort = ntohs(Address.sin_port);

	const pid_t Pid = SpawnEditor(Project.GetPath(), TakenPort);
	ASSERT_GT(Pid, 0);
	EXPECT_EQ(WaitForExitCode(Pid), 1) << "the editor does not run on without its server";
	close(Socket);
	FString Log;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Log, *(Project / TEXT("Saved/Logs/Test.log"))));
	EXPECT_TRUE(Log.Contains(FString::Printf(TEXT("Failed to start HTTP server on port %u: the port is in use by another program (another editor, perhaps) or cannot be opened. Set ORLIXAI_PORT to a free port and start the editor again."), TakenPort),
		ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Log);
	EXPECT_FALSE(Log.Contains(TEXT("Editor running")));
	FString Token;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Token, *TokenPath));
	EXPECT_EQ(TCHAR_TO_UTF8(*Token), std::string("the token of the editor that holds the port"));
}

TEST(EditorProcessTest, OpensTheSampleProjectWithItsAssetsRegistered)
{
	FScopedHomeDirectory Home;
	FScopedTempDirectory Copy;
	CopySampleProject(Copy.GetPath());
	const pid_t Pid = SpawnEditor(Copy.GetPath());
	ASSERT_GT(Pid, 0);
	const FString LogPath = Copy / TEXT("Saved/Logs/DemoProject.log");
	const bool bReady = WaitForLogLine(LogPath, TEXT("Orlix ready"));
	kill(Pid, SIGTERM);
	EXPECT_EQ(WaitForExitCode(Pid), 0);
	ASSERT_TRUE(bReady);
	FString Log;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Log, *LogPath));
	// The sample project's 21 assets and the engine's own 22, every file readable.
	EXPECT_TRUE(Log.Contains(TEXT("Asset registry knows 43 package files"))) << TCHAR_TO_UTF8(*Log);
	EXPECT_FALSE(Log.Contains(TEXT("Skipping"))) << TCHAR_TO_UTF8(*Log);
	// Every type the engine catalogue names was found: a module loaded without the modules it depends on leaves
	// their types unknown, and the properties that use them missing.
	EXPECT_FALSE(Log.Contains(TEXT("LogClass: Error"))) << TCHAR_TO_UTF8(*Log);
}

namespace
{
	struct FToolCall
	{
		const char* Tool;
		std::string Body;
		/** Text the successful reply holds. */
		const char* Expected;
	};

	/**
	 * Starts an editor on the project (its tool server reached with Token, which ORLIXAI_SERVER_TOKEN holds), makes
	 * the calls once it is ready, stops it, and checks that it exited cleanly and that each call succeeded with its
	 * expected text.
	 */
	void RunEditorSession(const FString& ProjectDir, const char* Token, const std::vector<FToolCall>& Calls)
	{
		// The log of an earlier session would answer for this one before it has started.
		const FString LogPath = ProjectDir / TEXT("Saved/Logs/DemoProject.log");
		IFileManager::Get().Delete(*LogPath, false, true, true);
		const uint32 Port = FindFreeLoopbackPort();
		const pid_t Pid = SpawnEditor(ProjectDir, Port);
		ASSERT_GT(Pid, 0);
		// Not the plug-in's "Orlix ready", which it logs before its server listens: the editor's line once all started.
		const bool bReady = WaitForLogLine(LogPath, TEXT("Editor running"));
		std::vector<FLoopbackReply> Replies;
		if (bReady)
		{
			const FLoopbackHttpClient Client{Port};
			for (const FToolCall& Call : Calls)
			{
				Replies.push_back(Client.Post(std::string("/api/v1/") + Call.Tool, Call.Body, {{"X-Orlix-Token", Token}}));
			}
		}
		kill(Pid, SIGTERM);
		EXPECT_EQ(WaitForExitCode(Pid), 0);
		ASSERT_TRUE(bReady);
		for (size_t Index = 0; Index < Replies.size(); ++Index)
		{
			SCOPED_TRACE(Calls[Index].Body);
			EXPECT_EQ(Replies[Index].Status, 200);
			TSharedPtr<FJsonObject> Envelope;
			ASSERT_TRUE(FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(UTF8_TO_TCHAR(Replies[Index].Body.c_str()))), Envelope));
			EXPECT_TRUE(Envelope->GetBoolField(TEXT("success"))) << Replies[Index].Body;
			EXPECT_NE(Replies[Index].Body.find(Calls[Index].Expected), std::string::npos) << Replies[Index].Body;
		}
	}
}

// The headless editor on the sample project, asked over its tool server as the agent asks: the project's assets,
// its own start-up lines in the log, the project's source, and the engine's staged source.
TEST(EditorProcessTest, AnswersAssetLogAndSourceToolsOnTheSampleProject)
{
	FScopedHomeDirectory Home;
	FScopedTempDirectory Copy;
	CopySampleProject(Copy.GetPath());
	FScopedEnvironmentVariable Token{TEXT("ORLIXAI_SERVER_TOKEN"), TEXT("smoke-token")};
	RunEditorSession(Copy.GetPath(), "smoke-token",
		{
			{"search_assets", "{\"query\":\"Hero\"}", "/Game/Blueprints/BP_Hero"},
			{"read_logs", "{\"lines\":200,\"level\":\"all\",\"category\":\"LogOrlixAI\"}", "Orlix ready"},
			{"read_source", "{\"file\":\"DemoProject/DemoPickup.h\"}", "Collect"},
			{"read_source", "{\"mode\":\"find\",\"pattern\":\"AssetData.h\",\"scope\":\"engine\"}", "Source/Runtime/CoreUObject/Public/AssetRegistry/AssetData.h"},
		});
}

// The page channel: off unless a port is given; then only the holder of the launch's token (in a 0600 file in the
// project's saved folder) may open the chat panel's tab or an asset's editor and see the browsers it made.
namespace
{
	pid_t SpawnEditorWithArguments(const std::vector<std::string>& Arguments, uint32 ToolPort)
	{
		FScopedEnvironmentVariable ServerPort{TEXT("ORLIXAI_PORT"), *FString::FromInt(static_cast<int32>(ToolPort))};
		const FTCHARToUTF8 Program(*EditorPath);
		std::vector<char*> Argv{const_cast<char*>(Program.Get())};
		for (const std::string& Argument : Arguments)
		{
			Argv.push_back(const_cast<char*>(Argument.c_str()));
		}
		Argv.push_back(nullptr);
		pid_t Pid = 0;
		return posix_spawn(&Pid, Program.Get(), nullptr, nullptr, Argv.data(), environ) == 0 ? Pid : -1;
	}
}

TEST(EditorProcessTest, PageChannelServesTheTokenHolderTheChatPanelAndAssetEditors)
{
	for (const char* BadPort : {"0", "70000", "soon"})
	{
		SCOPED_TRACE(BadPort);
		EXPECT_EQ(WaitForExitCode(SpawnEditorWithArguments({"--page-channel-port", BadPort}, FindFreeLoopbackPort())), 2);
	}

	FScopedHomeDirectory Home;
	FScopedTempDirectory Copy;
	CopySampleProject(Copy.GetPath());
	const uint32 ToolPort = FindFreeLoopbackPort();
	uint32 ChannelPort = FindFreeLoopbackPort();
	while (ChannelPort == ToolPort)
	{
		ChannelPort = FindFreeLoopbackPort();
	}
	const pid_t Pid = SpawnEditorWithArguments({"--project", TCHAR_TO_UTF8(*Copy.GetPath()), "--page-channel-port", std::to_string(ChannelPort)}, ToolPort);
	ASSERT_GT(Pid, 0);
	const bool bReady = WaitForLogLine(Copy / TEXT("Saved/Logs/DemoProject.log"), TEXT("Editor running"));
	const FString TokenFile = Copy / TEXT("Saved/PageChannel.json");
	FString TokenJson;
	FFileHelper::LoadFileToString(TokenJson, *TokenFile);
	TSharedPtr<FJsonObject> TokenObject;
	const bool bTokenRead = FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(TokenJson), TokenObject) && TokenObject.IsValid();
	const std::string Bearer = bTokenRead ? "Bearer " + std::string(TCHAR_TO_UTF8(*TokenObject->GetStringField(TEXT("token")))) : std::string();
	const FLoopbackHttpClient Client{ChannelPort};
	const FLoopbackHttpClient::FHeaders Auth{{"Authorization", Bearer}};
	std::vector<FLoopbackReply> Replies;
	if (bReady && bTokenRead)
	{
		Replies.push_back(Client.Get("/page/browsers"));
		Replies.push_back(Client.Post("/page/open-panel", "{}", {{"Authorization", "Bearer not-the-token"}}));
		Replies.push_back(Client.Get("/page/browsers", Auth));
		Replies.push_back(Client.Post("/page/open-panel", "{}", Auth));
		Replies.push_back(Client.Post("/page/open-asset", "{\"path\":\"/Game/Materials/M_Rock\"}", Auth));
		Replies.push_back(Client.Post("/page/open-asset", "{\"path\":\"/Game/Blueprints/BP_Nowhere\"}", Auth));
		Replies.push_back(Client.Post("/page/open-asset", "{\"path\":\"/Game/Blueprints/BP_Door\"}", Auth));
	}
	kill(Pid, SIGTERM);
	EXPECT_EQ(WaitForExitCode(Pid), 0);
	ASSERT_TRUE(bReady);
	ASSERT_TRUE(bTokenRead) << TCHAR_TO_UTF8(*TokenJson);
	struct stat Status{};
	ASSERT_EQ(stat(TCHAR_TO_UTF8(*TokenFile), &Status), 0);
	EXPECT_EQ(Status.st_mode & 0777, 0600u);
	EXPECT_EQ(static_cast<uint32>(TokenObject->GetNumberField(TEXT("port"))), ChannelPort);

	struct FExpected
	{
		int Status;
		const char* Contains;
		const char* Why;
	};
	const FExpected Expected[] = {
		{401, "unauthorized", "no token"},
		{401, "unauthorized", "a wrong token opens nothing"},
		{200, "{\"browsers\":[]}", "no browser before the panel opens"},
		{200, "{\"opened\":true}", "the chat panel's tab"},
		{200, "{\"opened\":true}", "a material's editor"},
		{404, "no_asset", "an asset that does not exist"},
		{200, "{\"opened\":true}", "a Blueprint's editor"},
	};
	ASSERT_EQ(Replies.size(), UE_ARRAY_COUNT(Expected));
	for (size_t Index = 0; Index < Replies.size(); ++Index)
	{
		SCOPED_TRACE(Expected[Index].Why);
		EXPECT_EQ(Replies[Index].Status, Expected[Index].Status);
		EXPECT_NE(Replies[Index].Body.find(Expected[Index].Contains), std::string::npos) << Replies[Index].Body;
	}
}

// Assets made in a session and saved by the package path the tools took keep their files across a restart; a change
// left unsaved at exit is named in the log, since a headless editor has no one to ask.
TEST(EditorProcessTest, ANewAssetSavedByItsPackagePathOutlivesARestartAndAnUnsavedOneIsNamedAtExit)
{
	FScopedHomeDirectory Home;
	FScopedTempDirectory Copy;
	CopySampleProject(Copy.GetPath());
	FScopedEnvironmentVariable Token{TEXT("ORLIXAI_SERVER_TOKEN"), TEXT("session-token")};
	// Under AddressSanitizer, LeakSanitizer's own tracer crashes (SIGSEGV while it reads the main thread) at the exit of
	// an editor that saved one new asset and drops another, and exits 1 with no leak found; the leak check is left to
	// the other editor tests until that is understood.
	FScopedEnvironmentVariable NoLeakCheck{TEXT("ASAN_OPTIONS"), TEXT("detect_leaks=0")};
	const FString LogPath = Copy / TEXT("Saved/Logs/DemoProject.log");
	ASSERT_NO_FATAL_FAILURE(RunEditorSession(Copy.GetPath(), "session-token",
		{
			{"create_material_instance", R"({"name":"MI_Kept","path":"/Game/Materials","parent":"/Game/Materials/M_Rock"})", "/Game/Materials/MI_Kept.MI_Kept"},
			{"create_material_instance", R"({"name":"MI_Dropped","path":"/Game/Materials","parent":"/Game/Materials/M_Rock"})",
				"/Game/Materials/MI_Dropped.MI_Dropped"},
			{"manage_asset", R"({"action":"save","asset_path":"/Game/Materials/MI_Kept"})", "MI_Kept.uasset"},
		}));
	FString Log;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Log, *LogPath));
	TArray<FString> Lines;
	Log.ParseIntoArrayLines(Lines);
	TArray<FString> Unsaved;
	for (const FString& Line : Lines)
	{
		const int32 At = Line.Find(TEXT("Exiting without saving "), ESearchCase::CaseSensitive);
		if (At != INDEX_NONE)
		{
			Unsaved.Add(Line.RightChop(At));
		}
	}
	EXPECT_EQ(FString::Join(Unsaved, TEXT("\n")), TEXT("Exiting without saving /Game/Materials/MI_Dropped: its unsaved changes are lost")) << TCHAR_TO_UTF8(*Log);
	EXPECT_TRUE(FPaths::FileExists(Copy / TEXT("Content/Materials/MI_Kept.uasset")));
	EXPECT_FALSE(FPaths::FileExists(Copy / TEXT("Content/Materials/MI_Dropped.uasset")));

	// The restart finds the saved instance, with its parent, by the same package path.
	RunEditorSession(Copy.GetPath(), "session-token",
		{
			{"search_assets", R"({"query":"MI_Kept"})", "/Game/Materials/MI_Kept.MI_Kept"},
			{"material_overview", R"({"material":"/Game/Materials/MI_Kept"})", "/Game/Materials/M_Rock.M_Rock"},
		});
}
