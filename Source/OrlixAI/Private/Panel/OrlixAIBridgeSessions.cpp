// The bridge's calls for the history sidebar and tabs, the plan view, the project-context onboarding and import,
// and the review of the agent's graph changes. Stored sessions, the context file and the review belong to their
// services; the bridge adds the page's JSON texts, the tab-state file, the plan prompt and opening files.
// Text from the page that names a session or a plan file is checked before it becomes a path.

#include "Panel/OrlixAIBridge.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "ISourceCodeAccessModule.h"
#include "ISourceCodeAccessor.h"
#include "Features/IModularFeatures.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIFileUtils.h"
#include "OrlixAILog.h"
#include "OrlixAIModule.h"
#include "OrlixAIProjectContext.h"
#include "OrlixAISessionStorage.h"
#include "Agent/OrlixAIAgentJson.h"
#include "Panel/SOrlixAIPanel.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

namespace OrlixAIBridgeSessions
{
	/** The most session rows the history sidebar receives. */
	constexpr int32 MaxListedSessions = 50;

	/** "tabs.json" in the "OrlixAI" folder of the project's saved data: the page's own record of its tabs. */
	FString GetTabStatePath()
	{
		return FPaths::ProjectSavedDir() / TEXT("OrlixAI") / TEXT("tabs.json");
	}

	/** The folder the agent's plan mode writes its "*.plan.md" files to. */
	FString GetPlanDir()
	{
		return FPaths::ProjectSavedDir() / TEXT("OrlixAI") / TEXT("plans");
	}

	/**
	 * True when FilePath names an existing regular "*.plan.md" file inside the plan folder (links followed only while
	 * they stay inside); anything else from the page is refused with a warning, so no other file is read or opened.
	 */
	bool IsPlanFile(const FString& FilePath, const TCHAR* Caller)
	{
		const FString PlanDir = FPaths::ConvertRelativePathToFull(GetPlanDir());
		const FString FullPath = FPaths::ConvertRelativePathToFull(FilePath);
		const FString DirPrefix = PlanDir + TEXT("/");
		const bool bInside = !FilePath.IsEmpty() && FullPath.EndsWith(TEXT(".plan.md"), ESearchCase::IgnoreCase)
			&& FullPath.StartsWith(DirPrefix, ESearchCase::CaseSensitive)
			&& !OrlixAIFileUtils::ResolveFileInside(PlanDir, FullPath.RightChop(DirPrefix.Len())).IsEmpty();
		if (!bInside)
		{
			UE_LOG(LogOrlixAIPanel, Warning, TEXT("%s: refused '%s' (not a .plan.md file in %s)"), Caller, *FilePath, *PlanDir);
		}
		return bInside;
	}

	/** Opens the file with the operating system's default application. */
	void OpenWithDefaultApplication(const FString& FilePath)
	{
		FPlatformProcess::LaunchURL(*(TEXT("file://") + FilePath), nullptr, nullptr);
	}

	/** Asks the registered source-code editor of that name, when it can access source code; false when none opened the file. */
	bool OpenWithNamedEditor(const FString& FilePath, const FString& EditorName)
	{
		const FName Name(*EditorName);
		for (ISourceCodeAccessor* Accessor : IModularFeatures::Get().GetModularFeatureImplementations<ISourceCodeAccessor>(TEXT("SourceCodeAccessor")))
		{
			if (Accessor->GetFName() == Name && Accessor->CanAccessSourceCode())
			{
				return Accessor->OpenSourceFiles({FilePath});
			}
		}
		return false;
	}

	/** Asks the editor's configured source-code editor; false when there is none that can open it. */
	bool OpenWithConfiguredEditor(const FString& FilePath)
	{
		if (!FModuleManager::Get().IsModuleLoaded(TEXT("SourceCodeAccess")))
		{
			return false;
		}
		ISourceCodeAccessor& Accessor = FModuleManager::GetModuleChecked<ISourceCodeAccessModule>(TEXT("SourceCodeAccess")).GetAccessor();
		return Accessor.CanAccessSourceCode() && Accessor.OpenSourceFiles({FilePath});
	}

	/** Opens the context file a project-context call wrote or found, unless the call failed or the file is missing. */
	void OpenContextFile(const FOrlixAIProjectContext::FInitResult& Result, const FString& FilePath)
	{
		if (Result.Status != FOrlixAIProjectContext::EInitStatus::Failed && !FilePath.IsEmpty() && FPaths::FileExists(FilePath))
		{
			OpenWithDefaultApplication(FPaths::ConvertRelativePathToFull(FilePath));
		}
	}
}

FString UOrlixAIBridge::ListSessions()
{
	TArray<TSharedPtr<FJsonValue>> Rows;
	for (const FOrlixAISessionInfo& Info : FOrlixAISessionStorage::ListSessions(OrlixAIBridgeSessions::MaxListedSessions))
	{
		const TSharedRef<FJsonObject> Row = MakeShared<FJsonObject>();
		Row->SetStringField(TEXT("id"), Info.SessionId);
		Row->SetStringField(TEXT("title"), Info.Title);
		Row->SetStringField(TEXT("blueprint"), Info.Blueprint);
		Row->SetStringField(TEXT("model"), Info.Model);
		Row->SetStringField(TEXT("created"), Info.Created.ToIso8601());
		Row->SetStringField(TEXT("modified"), Info.Modified.ToIso8601());
		// Six decimals, written as a number: the page shows the cost as the sessions recorded it.
		const double Cost = FMath::IsFinite(Info.CostUsd) ? Info.CostUsd : 0.0;
		Row->SetField(TEXT("cost_usd"), MakeShared<FJsonValueNumberString>(FString::Printf(TEXT("%.6f"), Cost)));
		Row->SetNumberField(TEXT("turn_count"), Info.TurnCount);
		Row->SetNumberField(TEXT("input_tokens"), Info.TotalInputTokens);
		Row->SetNumberField(TEXT("output_tokens"), Info.TotalOutputTokens);
		Rows.Add(MakeShared<FJsonValueObject>(Row));
	}
	return OrlixAIAgentJson::CondenseJsonArray(Rows);
}

FString UOrlixAIBridge::LoadSession(const FString& SessionId)
{
	if (!FOrlixAISessionStorage::IsValidSessionId(SessionId))
	{
		return TEXT("[]");
	}
	TArray<TSharedPtr<FJsonValue>> Entries;
	for (const TSharedPtr<FJsonObject>& Entry : FOrlixAISessionStorage::LoadAllEntries(SessionId))
	{
		Entries.Add(MakeShared<FJsonValueObject>(Entry));
	}
	FOrlixAIModule::Get().SetCurrentSessionId(SessionId);
	return OrlixAIAgentJson::CondenseJsonArray(Entries);
}

bool UOrlixAIBridge::DeleteSession(const FString& SessionId)
{
	return FOrlixAISessionStorage::IsValidSessionId(SessionId) && FOrlixAISessionStorage::DeleteSession(SessionId);
}

void UOrlixAIBridge::NewSession()
{
	FOrlixAIModule::Get().SetCurrentSessionId(FString());
}

void UOrlixAIBridge::SetSessionId(const FString& SessionId)
{
	if (FOrlixAISessionStorage::IsValidSessionId(SessionId))
	{
		FOrlixAIModule::Get().SetCurrentSessionId(SessionId);
	}
}

void UOrlixAIBridge::SaveTabState(const FString& Json)
{
	const FString Path = OrlixAIBridgeSessions::GetTabStatePath();
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true);
	OrlixAIFileUtils::SaveStringAtomically(Json, Path, OrlixAIFileUtils::ETextEncoding::Utf8WithoutBom, false);
}

FString UOrlixAIBridge::LoadTabState()
{
	FString Json;
	return OrlixAIFileUtils::LoadFileToStringWithin(Json, OrlixAIBridgeSessions::GetTabStatePath(), OrlixAIFileUtils::MaxTextFileBytes) ? Json : FString();
}

void UOrlixAIBridge::BuildPlan(const FString& FilePath)
{
	if (!OrlixAIBridgeSessions::IsPlanFile(FilePath, TEXT("BuildPlan")))
	{
		return;
	}
	FString PlanText;
	if (!OrlixAIFileUtils::LoadFileToStringWithin(PlanText, FilePath, OrlixAIFileUtils::MaxTextFileBytes))
	{
		UE_LOG(LogTemp, Warning, TEXT("BuildPlan: could not read plan file %s"), *FilePath);
		return;
	}
	const FString Prompt = TEXT("Implement this approved plan. The plan file is at ") + FilePath + TEXT(".\n\n") + PlanText;
	GateAndLaunchWithRefs(Panel, Prompt, TEXT("[]"), TEXT("[]"));
}

void UOrlixAIBridge::OpenPlanInEditor(const FString& FilePath, const FString& EditorName)
{
	using namespace OrlixAIBridgeSessions;
	if (!IsPlanFile(FilePath, TEXT("OpenPlanInEditor")))
	{
		return;
	}
	const bool bSystem = EditorName.Equals(TEXT("system"), ESearchCase::IgnoreCase);
	if (!bSystem)
	{
		// An empty name tries the editor's configured source-code editor before the default application.
		const bool bOpened = EditorName.IsEmpty() ? OpenWithConfiguredEditor(FilePath) : OpenWithNamedEditor(FilePath, EditorName);
		if (bOpened)
		{
			return;
		}
	}
	OpenWithDefaultApplication(FilePath);
}

FString UOrlixAIBridge::InitProjectContext()
{
	const FString ProjectDir = FPaths::ProjectDir();
	const FOrlixAIProjectContext::FInitResult Result = FOrlixAIProjectContext::InitProjectContext(ProjectDir);
	OrlixAIBridgeSessions::OpenContextFile(Result, ProjectDir / TEXT("AGENTS.md"));
	return FOrlixAIProjectContext::InitResultToJson(Result);
}

FString UOrlixAIBridge::GetProjectContextStatus()
{
	return FOrlixAIProjectContext::StatusToJson(FOrlixAIProjectContext::ScanProjectRoot(FPaths::ProjectDir()), FOrlixAIModule::Get().Config.bOnboardingDismissed);
}

void UOrlixAIBridge::DismissOnboarding()
{
	FOrlixAIModule& Module = FOrlixAIModule::Get();
	FOrlixAIAgentConfig Changed = Module.Config;
	Changed.bOnboardingDismissed = true;
	Module.Config = Changed;
	Module.SaveSettings();
}

FString UOrlixAIBridge::GetImportSources()
{
	const FString ProjectDir = FPaths::ProjectDir();
	return FOrlixAIProjectContext::SourcesToJson(FOrlixAIProjectContext::DetectSources(ProjectDir), FOrlixAIProjectContext::FindExistingTarget(ProjectDir),
		FOrlixAIModule::Get().Config.bOnboardingDismissed);
}

FString UOrlixAIBridge::ImportSources(const FString& SelectedIdsJson)
{
	TArray<FString> Ids;
	TArray<TSharedPtr<FJsonValue>> Values;
	if (FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(SelectedIdsJson), Values))
	{
		for (const TSharedPtr<FJsonValue>& Value : Values)
		{
			FString Id;
			if (Value.IsValid() && Value->Type == EJson::String && Value->TryGetString(Id) && !Id.IsEmpty())
			{
				Ids.Add(Id);
			}
		}
	}
	const FOrlixAIProjectContext::FInitResult Result = FOrlixAIProjectContext::ImportSelected(FPaths::ProjectDir(), Ids);
	OrlixAIBridgeSessions::OpenContextFile(Result, Result.Target);
	return FOrlixAIProjectContext::InitResultToJson(Result);
}

void UOrlixAIBridge::AcceptChanges()
{
	FOrlixAIModule::Get().AcceptChanges();
}

void UOrlixAIBridge::RejectChanges()
{
	FOrlixAIModule::Get().RejectChanges();
}

void UOrlixAIBridge::ReapplyChanges()
{
	FOrlixAIModule::Get().ReapplyChanges();
}

void UOrlixAIBridge::RequestDiffState()
{
	if (const TSharedPtr<SOrlixAIPanel> PinnedPanel = Panel.Pin())
	{
		FOrlixAIModule::Get().PushDiffStateToPanel(PinnedPanel.Get());
	}
}
