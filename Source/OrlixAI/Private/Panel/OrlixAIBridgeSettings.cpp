// The bridge's settings calls: model, thinking mode and budget, effort, fast mode, the Codex notice, the API key of
// the current model's provider and the plan editor. Every change is made on a copy of the module's run
// configuration that is then assigned back, so a running agent keeps its own copy.

#include "Panel/OrlixAIBridge.h"

#include "Async/Async.h"
#include "Features/IModularFeatures.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "ISourceCodeAccessor.h"
#include "OrlixAIAgent.h"
#include "OrlixAIKeyStore.h"
#include "OrlixAILLMProvider.h"
#include "OrlixAIModule.h"
#include "Agent/OrlixAIAgentJson.h"
#include "Panel/SOrlixAISettingsDialog.h"

namespace OrlixAIBridgeSettings
{
	/** The provider whose key the current model needs. */
	enum class EKeyProvider : uint8
	{
		Anthropic,
		OpenAI,
		Minimax,
	};

	// Tests for OpenAI first, then Minimax; an id neither test claims counts as Anthropic. A new
	// provider needs a test here and a case in KeyField, SetApiKey and ClearApiKey, whose default
	// branches all mean Anthropic.
	EKeyProvider KeyProviderOf(const FString& ModelId)
	{
		if (IsOpenAIModel(ModelId))
		{
			return EKeyProvider::OpenAI;
		}
		return IsMinimaxModel(ModelId) ? EKeyProvider::Minimax : EKeyProvider::Anthropic;
	}

	// Returns a reference into Config, so HasApiKey can read the key and SetApiKey can assign it
	// through the same lookup. The reference is good only as long as Config lives.
	FString& KeyField(FOrlixAIAgentConfig& Config, EKeyProvider Provider)
	{
		switch (Provider)
		{
		case EKeyProvider::OpenAI:
			return Config.OpenAIApiKey;
		case EKeyProvider::Minimax:
			return Config.MinimaxApiKey;
		default:
			return Config.AnthropicApiKey;
		}
	}

	/** Changes a copy of the run configuration, assigns it back and writes the settings file. */
	void UpdateSetting(TFunctionRef<void(FOrlixAIAgentConfig&)> Change)
	{
		FOrlixAIModule& Module = FOrlixAIModule::Get();
		FOrlixAIAgentConfig Changed = Module.Config;
		// Runs before this function returns, which is why callers may capture their locals by
		// reference, as SetModel and SetPlanEditor do.
		Change(Changed);
		// Must come before SaveSettings, which gets no argument and so depends on what the module
		// holds.
		Module.Config = Changed;
		Module.SaveSettings();
	}

	/** Deletes the plain-text key files of an earlier version; neither needs to exist. */
	void DeleteLegacyKeyFiles(bool bEvenReadOnly)
	{
		for (const FString& Path : {FOrlixAIModule::GetCredentialsPath(), FOrlixAIModule::GetLegacyCredentialsPath()})
		{
			if (!Path.IsEmpty())
			{
				// The false argument makes a missing file no error; bEvenReadOnly decides whether
				// a write-protected one is removed too.
				IFileManager::Get().Delete(*Path, false, bEvenReadOnly);
			}
		}
	}
}

FString UOrlixAIBridge::GetModel()
{
	return FOrlixAIModule::Get().Config.Model;
}

// Returns the resolved model id, or an empty string for an alias that does not resolve, in which
// case nothing is changed or saved. The model also decides the provider, so a change here can
// switch which key HasApiKey, SetApiKey and ClearApiKey work on.
FString UOrlixAIBridge::SetModel(const FString& ModelAlias)
{
	const FString Resolved = FOrlixAIAgent::ResolveModelAlias(ModelAlias);
	if (Resolved.IsEmpty())
	{
		return FString();
	}
	OrlixAIBridgeSettings::UpdateSetting([&Resolved](FOrlixAIAgentConfig& Config) { Config.Model = Resolved; });
	return Resolved;
}

FString UOrlixAIBridge::GetAvailableModels()
{
	TArray<TSharedPtr<FJsonValue>> Rows;
	for (const FOrlixAIAgent::FModelAliasInfo& Info : FOrlixAIAgent::GetAvailableModels())
	{
		const TSharedRef<FJsonObject> Row = MakeShared<FJsonObject>();
		Row->SetStringField(TEXT("alias"), Info.Alias);
		Row->SetStringField(TEXT("model_id"), Info.ModelId);
		Row->SetStringField(TEXT("display_name"), Info.DisplayName);
		Row->SetNumberField(TEXT("context_window"), Info.ContextWindow);
		Row->SetStringField(TEXT("tier"), Info.Tier);
		Row->SetStringField(TEXT("recommended_effort"), Info.RecommendedEffort);
		Rows.Add(MakeShared<FJsonValueObject>(Row));
	}
	return OrlixAIAgentJson::CondenseJsonArray(Rows);
}

FString UOrlixAIBridge::GetThinkingMode()
{
	return FOrlixAIAgent::ThinkingModeToString(FOrlixAIModule::Get().Config.ThinkingMode);
}

FString UOrlixAIBridge::SetThinkingMode(const FString& Mode)
{
	// "mode" or "mode,budget"; a budget under 1 (or without digits) keeps the stored one.
	FString ModeText = Mode;
	// Zero stands for "no budget given", since the change below stores only values of 1 or more.
	int32 Budget = 0;
	int32 Comma = INDEX_NONE;
	if (Mode.FindChar(TEXT(','), Comma))
	{
		ModeText = Mode.Left(Comma);
		// Only the first comma splits. "enabled,8000" gives the mode "enabled" and the budget
		// 8000; "enabled," and "enabled,abc" both give 0, so the stored budget stays.
		Budget = FCString::Atoi(*Mode.Mid(Comma + 1));
	}
	const EThinkingMode Parsed = FOrlixAIAgent::StringToThinkingMode(ModeText);
	OrlixAIBridgeSettings::UpdateSetting([Parsed, Budget](FOrlixAIAgentConfig& Config) {
		Config.ThinkingMode = Parsed;
		if (Budget >= 1)
		{
			Config.ThinkingBudgetTokens = Budget;
		}
	});
	// Names the mode as parsed, which can differ from the text passed in; the budget is not part
	// of the answer.
	return FOrlixAIAgent::ThinkingModeToString(Parsed);
}

int32 UOrlixAIBridge::GetThinkingBudgetTokens()
{
	return FOrlixAIModule::Get().Config.ThinkingBudgetTokens;
}

FString UOrlixAIBridge::GetEffortLevel()
{
	return FOrlixAIAgent::EffortLevelToString(FOrlixAIModule::Get().Config.EffortLevel);
}

// Trims and lower-cases the text before parsing, so " High " is read as "high". A level that does
// not parse returns an empty string and leaves the configuration alone.
FString UOrlixAIBridge::SetEffortLevel(const FString& Level)
{
	const TOptional<EEffortLevel> Parsed = FOrlixAIAgent::StringToEffortLevel(Level.TrimStartAndEnd().ToLower());
	if (!Parsed.IsSet())
	{
		return FString();
	}
	const EEffortLevel Stored = Parsed.GetValue();
	OrlixAIBridgeSettings::UpdateSetting([Stored](FOrlixAIAgentConfig& Config) { Config.EffortLevel = Stored; });
	return FOrlixAIAgent::EffortLevelToString(Stored);
}

FString UOrlixAIBridge::GetFastMode()
{
	return FOrlixAIModule::Get().Config.bFastMode ? TEXT("on") : TEXT("off");
}

// Accepts three spellings for each state, whatever their case or outer spaces: " TRUE " turns the
// mode on and answers "on". An unknown word returns an empty string before anything is stored.
FString UOrlixAIBridge::SetFastMode(const FString& State)
{
	const FString Word = State.TrimStartAndEnd().ToLower();
	bool bOn = false;
	if (Word == TEXT("on") || Word == TEXT("true") || Word == TEXT("1"))
	{
		bOn = true;
	}
	else if (Word != TEXT("off") && Word != TEXT("false") && Word != TEXT("0"))
	{
		return FString();
	}
	OrlixAIBridgeSettings::UpdateSetting([bOn](FOrlixAIAgentConfig& Config) { Config.bFastMode = bOn; });
	return bOn ? TEXT("on") : TEXT("off");
}

bool UOrlixAIBridge::IsCodexNoticeSeen()
{
	return FOrlixAIModule::Get().Config.bCodexNoticeSeen;
}

void UOrlixAIBridge::MarkCodexNoticeSeen()
{
	OrlixAIBridgeSettings::UpdateSetting([](FOrlixAIAgentConfig& Config) { Config.bCodexNoticeSeen = true; });
}

FString UOrlixAIBridge::GetCodexEnvWarning()
{
	// The Codex route needs no environment variables; the page asks before a Codex model is used.
	return FString();
}

// Looks only at the key of the current model's provider, so the answer can change with SetModel
// alone. A key taken from the environment by ClearApiKey sits in the same field and counts as
// well.
bool UOrlixAIBridge::HasApiKey()
{
	FOrlixAIAgentConfig& Config = FOrlixAIModule::Get().Config;
	return !OrlixAIBridgeSettings::KeyField(Config, OrlixAIBridgeSettings::KeyProviderOf(Config.Model)).IsEmpty();
}

// Saves the key to the key store first and touches the configuration only when that worked, so a
// failed save returns false with the old key still in use. An empty or all-space key is refused up
// front.
bool UOrlixAIBridge::SetApiKey(const FString& Key)
{
	using namespace OrlixAIBridgeSettings;
	const FString Trimmed = Key.TrimStartAndEnd();
	if (Trimmed.IsEmpty())
	{
		return false;
	}
	FOrlixAIModule& Module = FOrlixAIModule::Get();
	FOrlixAIAgentConfig Changed = Module.Config;
	const EKeyProvider Provider = KeyProviderOf(Changed.Model);
	bool bStored = false;
	switch (Provider)
	{
	case EKeyProvider::OpenAI:
		bStored = OrlixAIKeyStore::SaveOpenAIKey(Trimmed);
		break;
	case EKeyProvider::Minimax:
		bStored = OrlixAIKeyStore::SaveMinimaxKey(Trimmed);
		break;
	default:
		bStored = OrlixAIKeyStore::SaveAnthropicKey(Trimmed);
		break;
	}
	if (!bStored)
	{
		return false;
	}
	if (Provider == EKeyProvider::Anthropic)
	{
		// Done only after the key store has the new key, so a failed save does not cost the user
		// the old files. Other providers' keys leave these files alone.
		DeleteLegacyKeyFiles(true);
	}
	// The running module sees the key at once. SaveSettings is not called, as the key has just
	// been written by the key store.
	KeyField(Changed, Provider) = Trimmed;
	Module.Config = Changed;
	return true;
}

// Removes the stored key of the current model's provider only. HasApiKey can still be true
// afterwards, when the environment variable supplies a key; without one the field ends up empty.
void UOrlixAIBridge::ClearApiKey()
{
	using namespace OrlixAIBridgeSettings;
	FOrlixAIModule& Module = FOrlixAIModule::Get();
	FOrlixAIAgentConfig Changed = Module.Config;
	const EKeyProvider Provider = KeyProviderOf(Changed.Model);
	// The environment's key, when there is one, takes the stored key's place.
	switch (Provider)
	{
	case EKeyProvider::OpenAI:
		OrlixAIKeyStore::ClearOpenAIKey();
		Changed.OpenAIApiKey = FPlatformMisc::GetEnvironmentVariable(TEXT("OPENAI_API_KEY"));
		break;
	case EKeyProvider::Minimax:
		OrlixAIKeyStore::ClearMinimaxKey();
		Changed.MinimaxApiKey = FPlatformMisc::GetEnvironmentVariable(TEXT("MINIMAX_API_KEY"));
		break;
	default:
		OrlixAIKeyStore::ClearAnthropicKey();
		DeleteLegacyKeyFiles(false);
		Changed.AnthropicApiKey = FPlatformMisc::GetEnvironmentVariable(TEXT("ANTHROPIC_API_KEY"));
		break;
	}
	Module.Config = Changed;
}

void UOrlixAIBridge::OpenSettings()
{
	if (IsInGameThread())
	{
		SOrlixAISettingsDialog::OpenAsWindow();
		return;
	}
	// Slate windows must be created on the game thread, so a call from another thread is queued
	// and returns before the window opens.
	AsyncTask(ENamedThreads::GameThread, []() { SOrlixAISettingsDialog::OpenAsWindow(); });
}

FString UOrlixAIBridge::GetSourceCodeEditors()
{
	TArray<TSharedPtr<FJsonValue>> Editors;
	for (ISourceCodeAccessor* Accessor : IModularFeatures::Get().GetModularFeatureImplementations<ISourceCodeAccessor>(TEXT("SourceCodeAccessor")))
	{
		// Editors that cannot be used at the moment are left out, so the list can differ from one
		// call to the next.
		if (Accessor->CanAccessSourceCode())
		{
			const TSharedRef<FJsonObject> Editor = MakeShared<FJsonObject>();
			// The accessor's own name is the one OpenPlanInEditor compares with; the label is the
			// readable text for the user.
			Editor->SetStringField(TEXT("name"), Accessor->GetFName().ToString());
			Editor->SetStringField(TEXT("label"), Accessor->GetNameText().ToString());
			Editors.Add(MakeShared<FJsonValueObject>(Editor));
		}
	}
	return OrlixAIAgentJson::CondenseJsonArray(Editors);
}

FString UOrlixAIBridge::GetPlanEditor()
{
	return FOrlixAIModule::Get().Config.PlanEditor;
}

// Stores the name without checking that such an editor is registered. OpenPlanInEditor takes its
// editor as an argument and does not read this setting.
void UOrlixAIBridge::SetPlanEditor(const FString& EditorName)
{
	OrlixAIBridgeSettings::UpdateSetting([&EditorName](FOrlixAIAgentConfig& Config) { Config.PlanEditor = EditorName; });
}
