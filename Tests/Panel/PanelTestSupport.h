#pragma once

#include "CoreMinimal.h"
#include "EditorModules.h"
#include "GameThreadPump.h"
#include "HeadlessWebBrowser.h"
#include "Layout/Geometry.h"
#include "LogCapture.h"
#include "LoopbackHttp.h"
#include "MockBackend.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIAuth.h"
#include "OrlixAILog.h"
#include "OrlixAIModule.h"
#include "Panel/SOrlixAIPanel.h"
#include "SWebBrowser.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace PanelTest
{
	/**
	 * The editor module loaded on a temporary project and home, its tool server on a free port, the account client
	 * pointed at a mock backend. Panels made here are kept until the test ends.
	 */
	class FPanelTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			LoadEditorModules();
			ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("OrlixAI")), nullptr);
			LogOrlixAITelemetry.SetVerbosity(ELogVerbosity::Verbose);
		}

		void TearDown() override
		{
			Panels.Empty();
			FHeadlessWebBrowser::SetWebModuleAvailable(true);
			FModuleManager::Get().UnloadModule(TEXT("OrlixAI"));
		}

		FOrlixAIModule& Module() const { return FOrlixAIModule::Get(); }

		TSharedRef<SOrlixAIPanel> AddPanel()
		{
			TSharedRef<SOrlixAIPanel> Panel = SNew(SOrlixAIPanel);
			Panels.Add(Panel);
			return Panel;
		}

		/** Completes the page's load and runs the game-thread task it posts. */
		static void CompleteLoad(const TSharedRef<SOrlixAIPanel>& Panel)
		{
			Panel->WebBrowser->NotifyLoadCompleted();
			PumpGameThreadOnce();
		}

		static void Tick(const TSharedRef<SOrlixAIPanel>& Panel, float DeltaSeconds)
		{
			Panel->Tick(FGeometry(), 0.0, DeltaSeconds);
		}

		/** The scripts run in the panel's page that call the page function Name ("onInitialState"). */
		static TArray<FString> CallsOf(const TSharedRef<SOrlixAIPanel>& Panel, const FString& Name)
		{
			const FString Prefix = TEXT("window.") + Name + TEXT(" && ");
			return Panel->WebBrowser->GetExecutedScripts().FilterByPredicate([&Prefix](const FString& Script) { return Script.StartsWith(Prefix); });
		}

		/** A stored sign-in for the current backend. */
		static void SignIn(const TCHAR* Email)
		{
			FOrlixAIAuthSession Session;
			Session.Token = TEXT("panel-token");
			Session.UserId = TEXT("u-1");
			Session.Email = Email;
			ASSERT_TRUE(OrlixAIAuth::SaveSession(Session));
		}

		/** Waits until the backend has answered Count session checks and their answers have reached the game thread. */
		void WaitForChecks(size_t Count)
		{
			ASSERT_TRUE(PumpGameThreadUntil([&] { return Backend.CountRequests("GET", "/auth/plugin/me") >= Count; }));
			ASSERT_TRUE(PumpGameThreadUntil([&] { return Log.Count(ELogVerbosity::Verbose, TEXT("Telemetry prefs updated")) + Log.Count(ELogVerbosity::Warning, TEXT("ValidateSession:"))
				+ Log.Count(ELogVerbosity::Log, TEXT("ValidateSession: 401")) >= static_cast<int32>(Count); }));
			// The answer is posted to the game thread right after it is read.
			PumpGameThreadUntil([] { return false; }, 20);
		}

		FLogCapture Log;
		FScopedHomeDirectory Home;
		FScopedTestProject Project;
		FMockBackend Backend;
		FScopedEnvironmentVariable PortVariable{TEXT("ORLIXAI_PORT"), *FString::FromInt(static_cast<int32>(FindFreeLoopbackPort()))};
		FScopedEnvironmentVariable BackendVariable{TEXT("ORLIX_BACKEND_URL"), UTF8_TO_TCHAR(Backend.GetOrigin().c_str())};
		TArray<TSharedRef<SOrlixAIPanel>> Panels;
	};
}
