/*
 * Drives the module's HTTP tool server over a loopback connection and checks status codes, content
 * types and bodies. The fixture first sets the port and token through environment variables, then
 * loads the module, which starts the server; after each test the module is unloaded. Get and Post
 * of the fixture add the token header, and tests that need it missing or wrong use Client
 * directly. The tests cover access checks, the route table, the files the image route serves, and
 * starting and stopping. The port test stands apart and builds its own module objects, because it
 * needs a new start for each value.
 */
#include "LogCapture.h"
#include "LoopbackHttp.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIFileUtils.h"
#include "OrlixAIModule.h"
#include "ScopedHomeDirectory.h"
#include "SparseFile.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
	// The server keeps the first token it reads for the process: every suite of this program sends this one.
	const char* const TestToken = "graph-tools-token";

	/** The editor module loaded as the editor loads it, its tool server on a free port of 127.0.0.1. */
	class ToolServerTest : public ::testing::Test
	{
	protected:
		// The members have already put the port and token into the environment when this runs, so
		// the server starts with them. The project path is set before the load so that the module
		// finds the temporary project from its first step. A failed ASSERT here makes the test
		// body be skipped.
		void SetUp() override
		{
			FPaths::SetProjectFilePath(Project / TEXT("Demo.uproject"));
			ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("OrlixAI")), nullptr);
			ASSERT_TRUE(FOrlixAIModule::Get().bServerRunning);
		}

		// GoogleTest calls this before it destroys the fixture, so the module goes down while the
		// environment variables and temporary folders are still in place.
		void TearDown() override
		{
			FModuleManager::Get().UnloadModule(TEXT("OrlixAI"));
		}

		FLoopbackReply Get(const std::string& Path) const { return Client.Get(Path, {{"X-Orlix-Token", TestToken}}); }
		FLoopbackReply Post(const std::string& Path, const std::string& Body) const { return Client.Post(Path, Body, {{"X-Orlix-Token", TestToken}}); }

		FScopedHomeDirectory Home;
		FScopedTempDirectory Project;
		// Members are built in the order of declaration: Port must stay above PortVariable and
		// Client, which are both initialised from it.
		uint32 Port = FindFreeLoopbackPort();
		FScopedEnvironmentVariable PortVariable{TEXT("ORLIXAI_PORT"), *FString::FromInt(Port)};
		FScopedEnvironmentVariable TokenVariable{TEXT("ORLIXAI_SERVER_TOKEN"), UTF8_TO_TCHAR(TestToken)};
		FLoopbackHttpClient Client{Port};
	};

	bool Contains(const std::string& Text, const char* Part)
	{
		return Text.find(Part) != std::string::npos;
	}

	/** Holds a port of 127.0.0.1 with a listening socket of its own. */
	class FTakenPort
	{
	public:
		// A constructor cannot use ASSERT, which returns a value-less return from the function, so
		// failures are recorded with EXPECT. The socket listens as well as being bound, as a
		// running program's would.
		FTakenPort() : Socket(socket(AF_INET, SOCK_STREAM, 0))
		{
			sockaddr_in Address{};
			Address.sin_family = AF_INET;
			Address.sin_port = htons(static_cast<uint16_t>(Port));
			Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			EXPECT_EQ(bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)), 0);
			EXPECT_EQ(listen(Socket, 1), 0);
		}
		~FTakenPort() { close(Socket); }

		// Declared before Socket, so the free port is chosen before the socket is opened and then
		// bound to it.
		const uint32 Port = FindFreeLoopbackPort();

	private:
		int Socket;
	};
}

TEST_F(ToolServerTest, StatusAnswersWithTheTokenInTheExactEnvelope)
{
	const FLoopbackReply Reply = Get("/api/v1/status");
	EXPECT_EQ(Reply.Status, 200);
	EXPECT_EQ(Reply.ContentType, "application/json;charset=utf-8");
	// The body is compared byte for byte, tabs and line breaks included, so a change of the JSON
	// writer's layout fails here too.
	EXPECT_EQ(Reply.Body, "{\n\t\"success\": true,\n\t\"data\":\n\t{\n\t\t\"status\": \"running\",\n\t\t\"version\": \"0.7.1\",\n\t\t\"port\": "
		+ std::to_string(Port) + "\n\t}\n}");

	const FLoopbackReply Missing = Client.Get("/api/v1/status");
	EXPECT_EQ(Missing.Status, 401);
	EXPECT_TRUE(Contains(Missing.Body, "unauthorized"));
	// Only the last letter differs, m for n, at the same length. The next request shows that the
	// header's name, unlike its value, may be in any letter case.
	EXPECT_EQ(Client.Get("/api/v1/status", {{"X-Orlix-Token", "graph-tools-tokem"}}).Status, 401);
	EXPECT_EQ(Client.Get("/api/v1/status", {{"x-orlix-token", TestToken}}).Status, 200);

	// The token is right here, so the 403 comes from the Origin header alone.
	const FLoopbackReply Browser = Client.Get("/api/v1/status", {{"origin", "http://evil.example"}, {"X-Orlix-Token", TestToken}});
	EXPECT_EQ(Browser.Status, 403);
	EXPECT_TRUE(Contains(Browser.Body, "origin_forbidden"));
}

TEST_F(ToolServerTest, OnlyTheWholeTokenInItsOwnLettersIsLetIn)
{
	struct FCase
	{
		const char* Why;
		const char* Token;
	};
	const FCase Cases[] = {
		{"an empty value", ""},
		{"the token without its last character", "graph-tools-toke"},
		{"the token with a character more", "graph-tools-token1"},
		{"the token in other letter case", "GRAPH-TOOLS-TOKEN"},
		{"the token's first character changed", "Xraph-tools-token"},
		{"the token with a blank inside", "graph-tools -token"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FLoopbackReply Reply = Client.Get("/api/v1/status", {{"X-Orlix-Token", Case.Token}});
		EXPECT_EQ(Reply.Status, 401);
		EXPECT_TRUE(Contains(Reply.Body, "\"errorCode\": \"unauthorized\"")) << Reply.Body;
	}
	// The right token still works after the six refusals.
	EXPECT_EQ(Get("/api/v1/status").Status, 200);
}

TEST_F(ToolServerTest, TheStatusReplyNamesThePortOfTheServersCurrentStart)
{
	FOrlixAIModule& Module = FOrlixAIModule::Get();
	ASSERT_EQ(Get("/api/v1/status").Status, 200);
	// The port is read at a start, so the server has to stop before the new value can take effect.
	Module.StopHttpServer();

	const uint32 NewPort = FindFreeLoopbackPort();
	FScopedEnvironmentVariable NewPortVariable(TEXT("ORLIXAI_PORT"), *FString::FromInt(static_cast<int32>(NewPort)));
	Module.StartHttpServer();
	// The fixture's Client keeps the old port, hence a client of its own for the new one.
	const FLoopbackReply Reply = FLoopbackHttpClient(NewPort).Get("/api/v1/status", {{"X-Orlix-Token", TestToken}});
	EXPECT_EQ(Reply.Status, 200);
	EXPECT_EQ(Reply.Body, "{\n\t\"success\": true,\n\t\"data\":\n\t{\n\t\t\"status\": \"running\",\n\t\t\"version\": \"0.7.1\",\n\t\t\"port\": "
		+ std::to_string(NewPort) + "\n\t}\n}");
	// The in-process call reads the same reply.
	const FString Direct = Module.ExecuteHandlerDirect(&FOrlixAIModule::HandleStatus, MakeShared<FJsonObject>());
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Direct)), Reply.Body);
}

TEST_F(ToolServerTest, TheBodyCapIsExactlyOneMebibyteAndComesAfterTheToken)
{
	// 1048576 is 1024 * 1024, the largest body let through. Blanks are not a JSON document, so the
	// handler's own INVALID_JSON under status 200 proves that the request got past the cap.
	const FLoopbackReply AtCap = Post("/api/v1/export_t3d", std::string(1048576, ' '));
	EXPECT_EQ(AtCap.Status, 200);
	EXPECT_TRUE(Contains(AtCap.Body, "\"error_code\": \"INVALID_JSON\"")) << "the handler was reached";

	const FLoopbackReply OverCap = Post("/api/v1/export_t3d", std::string(1048577, ' '));
	EXPECT_EQ(OverCap.Status, 413);
	EXPECT_TRUE(Contains(OverCap.Body, "body_too_large"));
	EXPECT_TRUE(Contains(OverCap.Body, "Request body exceeds 1 MiB cap"));

	// The same oversized body without a token gets 401 and not 413, which fixes the order of the
	// two checks.
	EXPECT_EQ(Client.Post("/api/v1/export_t3d", std::string(1048577, ' ')).Status, 401);
}

TEST_F(ToolServerTest, UnknownPathsAndOtherVerbsAnswerNotFound)
{
	EXPECT_EQ(Get("/api/v1/export_t3d").Status, 404) << "a route answers only its one verb";
	EXPECT_EQ(Post("/api/v1/status", "{}").Status, 404);
	EXPECT_EQ(Get("/api/v1/nothing").Status, 404);
}

TEST_F(ToolServerTest, EveryRouteAnswersItsOwnVerbAndOnlyThatOne)
{
	struct FRoute
	{
		bool bGet;
		const char* Path;
	};
	const FRoute Routes[] = {
		{true, "/api/v1/status"},
		{false, "/api/v1/export_t3d"},
		{false, "/api/v1/inject_t3d"},
		{false, "/api/v1/compile"},
		{false, "/api/v1/describe_graph"},
		{false, "/api/v1/describe_material"},
		{false, "/api/v1/material_overview"},
		{false, "/api/v1/compile_material"},
		{false, "/api/v1/create_material_expression"},
		{false, "/api/v1/edit_material"},
		{false, "/api/v1/create_material_instance"},
		{false, "/api/v1/set_material_instance_parameter"},
		{false, "/api/v1/manage_material"},
		{false, "/api/v1/describe_widget"},
		{false, "/api/v1/widget_overview"},
		{false, "/api/v1/edit_widget"},
		{false, "/api/v1/edit_graph"},
		{false, "/api/v1/layout_graph"},
		{false, "/api/v1/manage_blueprint"},
		{false, "/api/v1/manage_components"},
		{false, "/api/v1/manage_state_machine"},
		{false, "/api/v1/search_assets"},
		{false, "/api/v1/get_references"},
		{false, "/api/v1/inspect_class"},
		{false, "/api/v1/create_asset"},
		{false, "/api/v1/manage_asset"},
		{false, "/api/v1/manage_animation"},
		{false, "/api/v1/search_nodes"},
		{false, "/api/v1/insert_node"},
		{false, "/api/v1/read_source"},
		{false, "/api/v1/read_logs"},
		{false, "/api/v1/agent/run"},
		{false, "/api/v1/agent/answer"},
		{true, "/api/v1/agent/session"},
		{true, "/api/v1/image"},
	};
	// A new route needs a row above and a new count both here and in StartAndStopHappenOnce.
	static_assert(sizeof(Routes) / sizeof(Routes[0]) == 35);
	EXPECT_EQ(FOrlixAIModule::Get().RouteHandles.Num(), 35) << "no route beyond the table";
	for (const FRoute& Route : Routes)
	{
		SCOPED_TRACE(Route.Path);
		const FLoopbackReply Bound = Route.bGet ? Get(Route.Path) : Post(Route.Path, "{}");
		// Status 0 means that no HTTP reply came at all, as after a stop of the server; without
		// this line it would pass the check for 404.
		EXPECT_NE(Bound.Status, 0);
		EXPECT_NE(Bound.Status, 404) << "the route is bound under this path and verb";
		EXPECT_EQ((Route.bGet ? Client.Get(Route.Path) : Client.Post(Route.Path, "{}")).Status, 401) << "behind the token check";
		const FLoopbackReply OtherVerb = Route.bGet ? Post(Route.Path, "{}") : Get(Route.Path);
		EXPECT_EQ(OtherVerb.Status, 404) << "a route answers only its own verb";
	}
}

TEST_F(ToolServerTest, TheImageRouteServesOnlyPlainImageNamesOfTheClipboardFolder)
{
	const FString Clipboard = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OrlixAI"), TEXT("clipboard"));
	const TArray<uint8> Png = {0x89, 'P', 'N', 'G', 0, 1, 2};
	const TArray<uint8> Jpeg = {0xFF, 0xD8, 0xFF, 0};
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Png, *(Clipboard / TEXT("clipboard_3.png"))));
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Jpeg, *(Clipboard / TEXT("A.JPEG"))));
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Png, *(Clipboard / TEXT(".hidden.png"))));
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Png, *(Clipboard / TEXT("photo.gif"))));
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Png, *(FPaths::ProjectSavedDir() / TEXT("secret.png"))));

	const FLoopbackReply Stored = Get("/api/v1/image?f=clipboard_3.png");
	EXPECT_EQ(Stored.Status, 200);
	EXPECT_EQ(Stored.ContentType, "image/png");
	// The length is given because the fifth byte is zero, and a plain C string would end there
	// after four of the seven bytes.
	EXPECT_EQ(Stored.Body, std::string("\x89PNG\0\1\2", 7));
	// Both the query key and the file's extension are in capitals here, and the type is still
	// found.
	const FLoopbackReply UpperCase = Get("/api/v1/image?F=A.JPEG");
	EXPECT_EQ(UpperCase.ContentType, "image/jpeg");
	EXPECT_EQ(UpperCase.Body.size(), 4u);

	// The names cover an absent or empty value, a leading dot, two dots in a row, slashes and
	// backslashes both plain and percent-encoded, a colon, another extension, a missing file and
	// an encoded zero byte.
	for (const char* Query : {"", "?f=", "?f=.hidden.png", "?f=..%2Fsecret.png", "?f=../secret.png", "?f=a..png", "?f=sub/x.png", "?f=%2Ftmp%2Fx.png",
			 "?f=..%5Csecret.png", "?f=c:x.png", "?f=photo.gif", "?f=missing.png", "?f=clipboard_3.png%00.png"})
	{
		SCOPED_TRACE(Query);
		const FLoopbackReply Refused = Get(std::string("/api/v1/image") + Query);
		// A refusal also has status 200, so only the body and content type tell it from a served
		// image.
		EXPECT_EQ(Refused.Status, 200);
		EXPECT_EQ(Refused.Body, "Not found");
		EXPECT_EQ(Refused.ContentType, "text/plain;charset=utf-8");
	}
	EXPECT_EQ(Client.Get("/api/v1/image?f=clipboard_3.png").Status, 401);
}

TEST_F(ToolServerTest, TheImageRouteServesNeitherLinksNorPipes)
{
	const FString Clipboard = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OrlixAI"), TEXT("clipboard"));
	const FString Secret = FPaths::ProjectSavedDir() / TEXT("server_token");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("secret-token"), *Secret));
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(TArray<uint8>({0x89, 'P', 'N', 'G'}), *(Clipboard / TEXT("real.png"))));
	ASSERT_EQ(symlink(TCHAR_TO_UTF8(*Secret), TCHAR_TO_UTF8(*(Clipboard / TEXT("link.png")))), 0);
	// A hard link is an ordinary file to the file system, not a symbolic link, so it needs a case
	// of its own.
	ASSERT_EQ(link(TCHAR_TO_UTF8(*Secret), TCHAR_TO_UTF8(*(Clipboard / TEXT("hard.png")))), 0);
	const FString Fifo = Clipboard / TEXT("x.png");
	ASSERT_EQ(mkfifo(TCHAR_TO_UTF8(*Fifo), 0600), 0);

	// Should a read of the pipe block the game thread, a writer comes and goes after a minute (far longer than two
	// requests take on a busy machine), so that the test fails on what was served instead of hanging.
	std::atomic<bool> bDone{false};
	std::atomic<bool> bUnblocked{false};
	// The wait is 6000 steps of 10 ms, one minute, and ends early once bDone is set. Until the
	// join below only EXPECT may be used: an ASSERT would leave the function, and destroying a
	// thread that is not joined ends the program.
	std::thread Unblocker([&bDone, &bUnblocked, Path = std::string(TCHAR_TO_UTF8(*Fifo))] {
		for (int32 Waited = 0; Waited < 6000 && !bDone; ++Waited)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		}
		if (!bDone)
		{
			bUnblocked = true;
			// Opening the pipe for reading and writing without blocking makes a writer appear,
			// which releases a waiting reader; the close then gives that reader its end of file.
			close(open(Path.c_str(), O_RDWR | O_NONBLOCK));
		}
	});
	for (const char* Name : {"link.png", "hard.png", "x.png"})
	{
		SCOPED_TRACE(Name);
		const FLoopbackReply Refused = Get(std::string("/api/v1/image?f=") + Name);
		EXPECT_EQ(Refused.Status, 200);
		EXPECT_EQ(Refused.Body, "Not found");
	}
	// Set before the join, or the join would wait out the rest of the minute.
	bDone = true;
	Unblocker.join();
	EXPECT_FALSE(bUnblocked) << "the pipe held the game thread until a writer came";
	// A regular file in the same folder is served, so the refusals above are due to the kind of
	// file.
	EXPECT_EQ(Get("/api/v1/image?f=real.png").Body, std::string("\x89PNG"));
	EXPECT_EQ(Get("/api/v1/status").Status, 200);
}

TEST_F(ToolServerTest, TheImageRouteServesNothingThroughALinkedFolder)
{
	const FString Saved = FPaths::ProjectSavedDir();
	const FString Outside = Project / TEXT("Outside");
	// The folder outside repeats the layout of the saved one, so a.png can be reached through
	// either link and a refusal cannot come from a missing file.
	ASSERT_TRUE(FFileHelper::SaveArrayToFile(TArray<uint8>({0x89, 'P', 'N', 'G'}), *(Outside / TEXT("OrlixAI/clipboard/a.png"))));
	ASSERT_TRUE(IFileManager::Get().MakeDirectory(*(Saved / TEXT("OrlixAI")), true));
	struct FCase
	{
		const TCHAR* Link;
		const TCHAR* Target;
		const char* Why;
	};
	const FCase Cases[] = {
		{TEXT("OrlixAI/clipboard"), TEXT("OrlixAI/clipboard"), "the clipboard folder is a link"},
		{TEXT("OrlixAI"), TEXT("OrlixAI"), "the saved OrlixAI folder is a link"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		IFileManager::Get().DeleteDirectory(*(Saved / TEXT("OrlixAI")), false, true);
		// Creates just the parent of the link: the OrlixAI folder in the first case, the saved
		// folder itself in the second.
		ASSERT_TRUE(IFileManager::Get().MakeDirectory(*FPaths::GetPath(Saved / Case.Link), true));
		ASSERT_EQ(symlink(TCHAR_TO_UTF8(*(Outside / Case.Target)), TCHAR_TO_UTF8(*(Saved / Case.Link))), 0);
		const FLoopbackReply Refused = Get("/api/v1/image?f=a.png");
		EXPECT_EQ(Refused.Status, 200);
		EXPECT_EQ(Refused.Body, "Not found");
		// Removes the link and not its target, so the outside image is still there for the second
		// case.
		unlink(TCHAR_TO_UTF8(*(Saved / Case.Link)));
	}
}

TEST_F(ToolServerTest, AnImageTooLargeToServeAnswersAnErrorAndTheServerGoesOn)
{
	const FString Clipboard = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("OrlixAI"), TEXT("clipboard"));
	ASSERT_TRUE(MakeSparseFile(Clipboard / TEXT("huge.png"), OneAndAHalfGiB));
	// One byte over the limit is refused, and full.png at exactly the limit is served.
	ASSERT_TRUE(MakeSparseFile(Clipboard / TEXT("over.jpg"), OrlixAIFileUtils::MaxClipboardImageBytes + 1));
	ASSERT_TRUE(MakeSparseFile(Clipboard / TEXT("full.png"), OrlixAIFileUtils::MaxClipboardImageBytes));
	for (const char* Name : {"huge.png", "over.jpg"})
	{
		SCOPED_TRACE(Name);
		const FLoopbackReply Refused = Get(std::string("/api/v1/image?f=") + Name);
		EXPECT_EQ(Refused.Status, 500);
		EXPECT_TRUE(Contains(Refused.Body, "image_too_large")) << Refused.Body;
		EXPECT_TRUE(Contains(Refused.Body, (std::string("The image ") + Name + " is larger than the 32 MiB the image route serves").c_str())) << Refused.Body;
	}
	// The head says it all: the image is served whole, at its length (a body read would depend on this process
	// being scheduled within the server's write-stall limit).
	const FLoopbackReply Full = Client.GetHeaders("/api/v1/image?f=full.png", {{"X-Orlix-Token", TestToken}});
	EXPECT_EQ(Full.Status, 200);
	EXPECT_EQ(Full.ContentLength, OrlixAIFileUtils::MaxClipboardImageBytes);
	EXPECT_EQ(Full.ContentType, "image/png");
	EXPECT_EQ(Get("/api/v1/status").Status, 200);
}

TEST_F(ToolServerTest, StartAndStopHappenOnce)
{
	FOrlixAIModule& Module = FOrlixAIModule::Get();
	EXPECT_EQ(Module.RouteHandles.Num(), 35);
	// A start while the server runs must bind nothing again, so the count stays at 35.
	Module.StartHttpServer();
	EXPECT_EQ(Module.RouteHandles.Num(), 35);

	FLogCapture Log;
	// The second stop finds nothing running, and the log line is expected once for both calls.
	Module.StopHttpServer();
	Module.StopHttpServer();
	EXPECT_EQ(Log.Count(ELogVerbosity::Log, TEXT("Orlix HTTP server stopped")), 1);
	EXPECT_FALSE(Module.bServerRunning);
	EXPECT_TRUE(Module.RouteHandles.IsEmpty());
	EXPECT_EQ(Get("/api/v1/status").Status, 0);

	Module.StartHttpServer();
	EXPECT_EQ(Get("/api/v1/status").Status, 200);
}

TEST(ToolServerPortTest, OrlixaiPortTakesOnlyAPortNumber)
{
	FScopedHomeDirectory Home;
	const FScopedEnvironmentVariable Token(TEXT("ORLIXAI_SERVER_TOKEN"), UTF8_TO_TCHAR(TestToken));
	const FTakenPort Taken;
	const uint32 Free = FindFreeLoopbackPort();
	const uint32 Kept = FindFreeLoopbackPort();
	const FString FreeText = FString::FromInt(static_cast<int32>(Free));
	struct FCase
	{
		FString Value;
		uint32 ExpectedPort;
		bool bWarns;
	};
	// Leading blanks, a plus sign and trailing letters are tolerated around a usable number. An
	// empty value counts as unset and gives no warning. 65536 is one above the highest port, and
	// 4294975619 is 2^32 + 8323, which would turn into the valid port 8323 if it were cut to 32
	// bits.
	const FCase Cases[] = {
		{FreeText, Free, false},
		{FreeText + TEXT("abc"), Free, false},
		{TEXT(" +") + FreeText, Free, false},
		{TEXT(""), Kept, false},
		{TEXT("0"), Kept, true},
		{TEXT("65536"), Kept, true},
		{TEXT("-5"), Kept, true},
		{TEXT("abc"), Kept, true},
		{TEXT("4294975619"), Kept, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Case.Value));
		FScopedEnvironmentVariable PortVariable(TEXT("ORLIXAI_PORT"), *Case.Value);
		FLogCapture Log;
		FOrlixAIModule Module;
		// Kept takes the place of the default port, so a rejected value can be told from an
		// accepted one by the port in use afterwards.
		Module.HttpPort = Kept;
		Module.StartHttpServer();
		EXPECT_EQ(Module.HttpPort, Case.ExpectedPort);
		EXPECT_TRUE(Module.bServerRunning);
		const FString Warning = FString::Printf(TEXT("Ignoring invalid ORLIXAI_PORT='%s' \u2014 using default %d"), *Case.Value, Kept);
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning, Warning), Case.bWarns ? 1 : 0);
		const bool bOverridden = Case.ExpectedPort != Kept;
		EXPECT_EQ(Log.Count(ELogVerbosity::Log, FString::Printf(TEXT("HTTP port overridden via ORLIXAI_PORT=%d"), Free)), bOverridden ? 1 : 0);
		// Frees the port, since later rows start on the same one.
		Module.StopHttpServer();
	}

	// Taken is still listening, so this start is given a valid number that cannot be bound. The
	// module must stay stopped with no routes and log the error once.
	FScopedEnvironmentVariable PortVariable(TEXT("ORLIXAI_PORT"), *FString::FromInt(static_cast<int32>(Taken.Port)));
	FLogCapture Log;
	FOrlixAIModule Module;
	Module.StartHttpServer();
	EXPECT_FALSE(Module.bServerRunning);
	EXPECT_TRUE(Module.RouteHandles.IsEmpty());
	EXPECT_EQ(Log.Count(ELogVerbosity::Error,
				  FString::Printf(TEXT("Failed to start HTTP server on port %d: the port is in use by another program (another editor, perhaps) or cannot be opened. Set ORLIXAI_PORT to a free port and start the editor again."),
					  Taken.Port)),
		1);

}
