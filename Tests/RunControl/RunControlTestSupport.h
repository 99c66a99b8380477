#pragma once

#include "OrlixAIAuth.h"
#include "CoreMinimal.h"
#include "EditorModules.h"
#include "GameThreadPump.h"
#include "LoopbackHttp.h"
#include "MockModelService.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIModule.h"
#include "Panel/SOrlixAIPanel.h"
#include "SWebBrowser.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace RunControlTest
{
	inline std::string U8(const FString& Text)
	{
		return std::string(TCHAR_TO_UTF8(*Text));
	}

	inline FString FromU8(const std::string& Text)
	{
		const FUTF8ToTCHAR Converted(Text.data(), static_cast<int32>(Text.size()));
		return FString(Converted.Length(), Converted.Get());
	}

	inline constexpr const char* ServerToken = "run-control-token";

	/**
	 * The editor module loaded as the editor loads it, on a temporary project and home, its tool server on a free
	 * port, its configuration pointed at the mock model service through the real curl (retry delays near zero).
	 */
	class FRunControlTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			LoadEditorModules();
			ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("OrlixAI")), nullptr);
			FOrlixAIModule& Loaded = FOrlixAIModule::Get();
			Loaded.Config.Model = TEXT("claude-sonnet-4-6");
			Loaded.Config.AnthropicApiKey = TEXT("sk-ant-run-control");
			Loaded.Config.AnthropicBaseUrl = FromU8(Mock.GetBaseUrl());
			Loaded.Config.ThinkingMode = EThinkingMode::Disabled;
			Loaded.Config.RetryBaseDelayMs = 1.0;
			Loaded.Config.RetryJitter = 0.0;
		}

		void TearDown() override
		{
			Mock.ReleaseHeld();
			Panels.Empty();
			FModuleManager::Get().UnloadModule(TEXT("OrlixAI"));
		}

		FOrlixAIModule& Module() const { return FOrlixAIModule::Get(); }

		/** A chat panel on the recording browser, its page loaded unless bLoaded is false. */
		TSharedRef<SOrlixAIPanel> AddPanel(bool bLoaded = true)
		{
			TSharedRef<SOrlixAIPanel> Panel = SNew(SOrlixAIPanel);
			if (bLoaded)
			{
				Panel->WebBrowser->NotifyLoadCompleted();
				PumpGameThreadOnce();
			}
			Panels.Add(Panel);
			return Panel;
		}

		/** The scripts the page received, without the panel's own initial-state pushes at load. */
		static std::vector<std::string> Scripts(const TSharedRef<SOrlixAIPanel>& Panel)
		{
			std::vector<std::string> Result;
			for (const FString& Script : Panel->WebBrowser->GetExecutedScripts())
			{
				if (!Script.StartsWith(TEXT("window.onInitialState && ")))
				{
					Result.push_back(U8(Script));
				}
			}
			return Result;
		}

		/** Pumps the game thread until the panel run has completed; false after a minute. */
		bool WaitUntilIdle() const
		{
			return PumpGameThreadUntil([this] { return !Module().bAgentRunning; }, 60000);
		}

		/** A stored sign-in for the current backend, as the panel's login stores it. */
		static void SignIn()
		{
			FOrlixAIAuthSession Session;
			Session.Token = TEXT("orlix-session-token");
			Session.Email = TEXT("dev@example.com");
			ASSERT_TRUE(OrlixAIAuth::SaveSession(Session));
		}

		FScopedHomeDirectory Home;
		FScopedTestProject Project;
		uint32 Port = FindFreeLoopbackPort();
		FScopedEnvironmentVariable PortVariable{TEXT("ORLIXAI_PORT"), *FString::FromInt(static_cast<int32>(Port))};
		FScopedEnvironmentVariable TokenVariable{TEXT("ORLIXAI_SERVER_TOKEN"), UTF8_TO_TCHAR(ServerToken)};
		FScopedEnvironmentVariable BackendVariable{TEXT("ORLIX_BACKEND_URL"), TEXT("")};
		FLoopbackHttpClient Client{Port};
		FMockModelService Mock;
		TArray<TSharedRef<SOrlixAIPanel>> Panels;
	};

	inline bool Contains(const std::string& Text, const std::string& Part)
	{
		return Text.find(Part) != std::string::npos;
	}

	/** The scripts of the list that call the page function Name. */
	inline std::vector<std::string> CallsOf(const std::vector<std::string>& Scripts, const std::string& Name)
	{
		std::vector<std::string> Result;
		for (const std::string& Script : Scripts)
		{
			if (Script.rfind("window." + Name + " && ", 0) == 0)
			{
				Result.push_back(Script);
			}
		}
		return Result;
	}
}
