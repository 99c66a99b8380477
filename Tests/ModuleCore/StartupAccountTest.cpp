// The module's start-up and shut-down of telemetry and of the account client's and updater's asynchronous work,
// against the mock backend and release feed on loopback.

#include "OrlixAIModule.h"
#include "OrlixAIAuth.h"
#include "OrlixAITelemetry.h"
#include "OrlixAIUpdater.h"

#include "GameThreadPump.h"
#include "HttpModule.h"
#include "LogCapture.h"
#include "LoopbackHttp.h"
#include "MockBackend.h"
#include "MockReleaseFeed.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedPluginMount.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"

#include "HAL/PlatformProcess.h"
#include "Misc/FileHelper.h"
#include "Modules/ModuleManager.h"
#include <gtest/gtest.h>

#include <optional>

namespace
{
	const std::string EventsPath = "/api/v1/telemetry/events";

	class StartupAccountTest : public ::testing::Test
	{
	protected:
		FScopedHomeDirectory Home;
		FScopedTestProject Project;
		FScopedPluginMount Plugin{TEXT("1.0.0")};
		FMockBackend Backend;
		FMockReleaseFeed Feed;
		FScopedEnvironmentVariable ServerPort{TEXT("ORLIXAI_PORT"), *FString::FromInt(FindFreeLoopbackPort())};
		FScopedEnvironmentVariable Origin{TEXT("ORLIX_BACKEND_URL"), UTF8_TO_TCHAR(Backend.GetOrigin().c_str())};
		FScopedEnvironmentVariable FeedUrl{TEXT("ORLIX_RELEASE_FEED_URL"), UTF8_TO_TCHAR(Feed.GetOrigin().c_str())};
		FScopedEnvironmentVariable Disable{TEXT("ORLIX_TELEMETRY_DISABLE"), nullptr};
		FOrlixAIModule Module;
		bool bStarted = false;

		void SetUp() override
		{
			Backend.SetRoute("POST", EventsPath, {201, "{}"});
			ASSERT_TRUE(OrlixAIAuth::SaveSession({TEXT("tok-1"), TEXT("m"), TEXT("u"), TEXT(""), TEXT("")}));
		}

		void TearDown() override
		{
			if (bStarted)
			{
				Module.ShutdownModule();
			}
			FHttpModule::Get().SetDefaultDelegateThreadPolicyForTesting(EHttpRequestDelegateThreadPolicy::CompleteOnGameThread);
			// Start-up loads the editor modules it extends; unload them as the editor does when it exits.
			FModuleManager::Get().UnloadModulesAtShutdown();
		}

		void Start()
		{
			Module.StartupModule();
			bStarted = true;
		}

		void Stop()
		{
			Module.ShutdownModule();
			bStarted = false;
		}

		FString Mirror() const
		{
			FString Text;
			FFileHelper::LoadFileToString(Text, *OrlixAITelemetry::GetLocalLogPath());
			return Text;
		}

		// Publishes release 1.1.0 with a download answered after DelayMs and runs a check, which vets it; returns the URL.
		FString PublishRelease(int DelayMs)
		{
			FMockBackendReply Download;
			Download.Body = BuildTestZip({{"OrlixAI/Notes.txt", "new notes"}});
			Download.ContentType = "application/zip";
			Download.DelayMs = DelayMs;
			Feed.GetServer().SetRoute("GET", "/downloads/OrlixAI-1.1.0.zip", Download);
			Feed.SetManifest(FMockReleaseFeed::ManifestFor("1.1.0", Feed.GetOrigin() + "/downloads/OrlixAI-1.1.0.zip"));
			std::optional<FOrlixAIUpdateInfo> Info;
			FOrlixAIUpdater::CheckAsync([&Info](FOrlixAIUpdateInfo Result) { Info = Result; });
			EXPECT_TRUE(PumpGameThreadUntil([&Info] { return Info.has_value(); }));
			EXPECT_TRUE(Info && Info->bHasMatchingAsset) << (Info ? TCHAR_TO_UTF8(*Info->Error) : "no answer");
			return Info ? Info->Url : FString();
		}
	};
}

TEST_F(StartupAccountTest, TelemetryStartsLastAndShutDownReportsPluginUnloaded)
{
	FLogCapture Log;
	Start();
	const TArray<FLogCapture::FLine> Lines = Log.GetLines();
	ASSERT_FALSE(Lines.IsEmpty());
	EXPECT_TRUE(Lines.Last().Message.StartsWith(TEXT("Telemetry initialized (enabled=1, machine=") + OrlixAIAuth::GetMachineId()))
		<< "telemetry is the last step of the start-up; last line: " << TCHAR_TO_UTF8(*Lines.Last().Message);
	EXPECT_TRUE(OrlixAITelemetry::IsEnabled());
	EXPECT_TRUE(OrlixAITelemetry::GetLocalLogPath().StartsWith(Project.GetDir())) << "the mirror lands in the test's own project";
	EXPECT_TRUE(PumpGameThreadUntil([this] { return Backend.CountRequests("POST", EventsPath) == 1; })) << "plugin_loaded is posted";

	Stop();
	EXPECT_FALSE(OrlixAITelemetry::IsEnabled());
	const FString Text = Mirror();
	const int32 Loaded = Text.Find(TEXT("\"type\": \"plugin_loaded\""));
	const int32 Unloaded = Text.Find(TEXT("\"type\": \"plugin_unloaded\""));
	ASSERT_NE(Loaded, INDEX_NONE);
	ASSERT_NE(Unloaded, INDEX_NONE);
	EXPECT_LT(Loaded, Unloaded);
	EXPECT_EQ(Text.Find(TEXT("\"type\":"), ESearchCase::CaseSensitive, ESearchDir::FromStart, Unloaded + 1), INDEX_NONE) << "plugin_unloaded is the last report";

	// Start-up, shut-down, start-up again: telemetry runs again and reports its start again.
	Start();
	EXPECT_TRUE(OrlixAITelemetry::IsEnabled());
	Stop();
	int32 LoadedCount = 0;
	for (int32 At = Mirror().Find(TEXT("\"type\": \"plugin_loaded\"")); At != INDEX_NONE;
		 At = Mirror().Find(TEXT("\"type\": \"plugin_loaded\""), ESearchCase::CaseSensitive, ESearchDir::FromStart, At + 1))
	{
		++LoadedCount;
	}
	EXPECT_EQ(LoadedCount, 2);
}

// Sign-in work still under way at shut-down, or finished with its answer still on its way to the game thread, never
// reaches its caller afterwards, and the caller's callback is released. Under both delivery policies.
TEST_F(StartupAccountTest, SignInWorkOutstandingAtShutDownNeverAnswersAfterIt)
{
	enum class EWhen
	{
		InFlight,
		Answered,
	};
	struct FCase
	{
		const char* Why;
		EHttpRequestDelegateThreadPolicy Policy;
		EWhen When;
	};
	const FCase Cases[] = {
		{"in flight, game-thread delivery", EHttpRequestDelegateThreadPolicy::CompleteOnGameThread, EWhen::InFlight},
		{"in flight, HTTP-thread delivery", EHttpRequestDelegateThreadPolicy::CompleteOnHttpThread, EWhen::InFlight},
		{"answered, completion waiting for the game thread", EHttpRequestDelegateThreadPolicy::CompleteOnGameThread, EWhen::Answered},
		{"answered, delivery waiting for the game thread", EHttpRequestDelegateThreadPolicy::CompleteOnHttpThread, EWhen::Answered},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		ASSERT_TRUE(OrlixAIAuth::SaveSession({TEXT("tok-1"), TEXT("m"), TEXT("u"), TEXT(""), TEXT("")}));
		FMockBackendReply Reply{401, "{}"};
		Reply.DelayMs = Case.When == EWhen::InFlight ? 60000 : 0;
		Backend.SetRoute("GET", "/auth/plugin/me", Reply);
		Backend.ClearRequests();
		Start();
		FHttpModule::Get().SetDefaultDelegateThreadPolicyForTesting(Case.Policy);

		const TSharedRef<int32> Sentinel = MakeShared<int32>(0);
		bool bCalled = false;
		OrlixAIAuth::ValidateSession([Sentinel, &bCalled](OrlixAIAuth::EValidateResult, const FOrlixAIAuthSession&) { bCalled = true; });
		if (Case.When == EWhen::Answered && Case.Policy == EHttpRequestDelegateThreadPolicy::CompleteOnHttpThread)
		{
			// The completion runs on the HTTP thread (a 401 deletes the session file there) and hands the answer on.
			for (int32 Round = 0; Round < 5000 && OrlixAIAuth::HasSession(); ++Round)
			{
				FPlatformProcess::Sleep(0.001f);
			}
			ASSERT_FALSE(OrlixAIAuth::HasSession());
		}
		else
		{
			for (int32 Round = 0; Round < 5000 && Backend.CountRequests("GET", "/auth/plugin/me") == 0; ++Round)
			{
				FPlatformProcess::Sleep(0.001f);
			}
			ASSERT_EQ(Backend.CountRequests("GET", "/auth/plugin/me"), 1u);
			if (Case.When == EWhen::Answered)
			{
				// Time for the answer to come back; whether its completion is queued yet or not, nothing may run.
				FPlatformProcess::Sleep(0.1f);
			}
		}
		EXPECT_FALSE(bCalled) << "nothing was delivered before the shut-down";

		Stop();
		FHttpModule::Get().SetDefaultDelegateThreadPolicyForTesting(EHttpRequestDelegateThreadPolicy::CompleteOnGameThread);
		PumpGameThreadUntil([] { return false; }, 200);
		EXPECT_FALSE(bCalled);
		EXPECT_TRUE(Sentinel.IsUnique()) << "the callback was released with the request";
		if (Case.Policy == EHttpRequestDelegateThreadPolicy::CompleteOnGameThread)
		{
			EXPECT_TRUE(OrlixAIAuth::HasSession()) << "the completion never ran, so the 401 deleted nothing";
		}
	}
}

// A download under way at shut-down is dropped with its callback, and the next start-up can install again.
TEST_F(StartupAccountTest, AnInstallCutShortByShutDownNeitherAnswersNorBlocksTheNextOne)
{
	Start();
	const FString Url = PublishRelease(60000);
	bool bCalled = false;
	FOrlixAIUpdater::InstallAsync(Url, [&bCalled](bool, FString) { bCalled = true; });
	for (int32 Round = 0; Round < 5000 && Feed.GetServer().CountRequests("GET", "/downloads/OrlixAI-1.1.0.zip") == 0; ++Round)
	{
		FPlatformProcess::Sleep(0.001f);
	}
	ASSERT_EQ(Feed.GetServer().CountRequests("GET", "/downloads/OrlixAI-1.1.0.zip"), 1u);
	Stop();
	PumpGameThreadUntil([] { return false; }, 200);
	EXPECT_FALSE(bCalled);

	Start();
	const FString Again = PublishRelease(0);
	std::optional<std::pair<bool, FString>> Result;
	FOrlixAIUpdater::InstallAsync(Again, [&Result](bool bOk, FString Error) { Result.emplace(bOk, Error); });
	ASSERT_TRUE(PumpGameThreadUntil([&Result] { return Result.has_value(); }));
	EXPECT_TRUE(Result->first) << TCHAR_TO_UTF8(*Result->second);
	FString Notes;
	EXPECT_TRUE(FFileHelper::LoadFileToString(Notes, *(Plugin.GetPluginDir() / TEXT("Notes.txt"))));
	EXPECT_EQ(Notes, TEXT("new notes"));
}
