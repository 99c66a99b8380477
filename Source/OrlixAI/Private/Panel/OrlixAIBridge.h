#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "OrlixAIBridge.generated.h"

class SOrlixAIPanel;

/**
 * The chat page's only way into the editor: its panel binds it into the page under "orlixai", and the page calls
 * each UFUNCTION as window.ue.orlixai.<lowercasename>(...) and gets the result as a promise. Work that finishes
 * later answers through a script run by the owning panel. Created, kept alive and bound by its panel, which it
 * holds only weakly; every call runs on the game thread.
 */
UCLASS()
class UOrlixAIBridge : public UObject
{
	GENERATED_BODY()

public:
	/** The panel that created this bridge; empty after default construction. */
	TWeakPtr<SOrlixAIPanel> Panel;

	// Sending, stopping, questions, status and the message queue (OrlixAIBridge.cpp).
	UFUNCTION()
	void SendMessage(const FString& Text, bool bIncludeBlueprint);
	UFUNCTION()
	void SendMessageWithImages(const FString& Text, bool bIncludeBlueprint, const FString& ImagesJson);
	UFUNCTION()
	void SendMessageWithRefs(const FString& Text, const FString& RefsJson, const FString& ImagesJson);
	UFUNCTION()
	void Abort();
	UFUNCTION()
	void AnswerQuestion(const FString& QuestionId, const FString& AnswersJson);
	UFUNCTION()
	FString GetActiveBlueprintPath();
	UFUNCTION()
	bool GetServerStatus();
	UFUNCTION()
	void EnqueueMessage(const FString& Text, const FString& RefsJson, const FString& ImagesJson);
	UFUNCTION()
	void SteerNow(const FString& Text, const FString& RefsJson, const FString& ImagesJson);
	UFUNCTION()
	void SteerQueued(const FString& Id);
	UFUNCTION()
	void RemoveQueued(const FString& Id);
	UFUNCTION()
	void MoveQueued(const FString& Id, int32 NewIndex);
	UFUNCTION()
	void EditQueued(const FString& Id, const FString& NewText);
	UFUNCTION()
	FString GetQueueJson();

	// Models, reasoning settings, API keys and the plan editor (OrlixAIBridgeSettings.cpp).
	UFUNCTION()
	FString GetModel();
	UFUNCTION()
	FString SetModel(const FString& ModelAlias);
	UFUNCTION()
	FString GetAvailableModels();
	UFUNCTION()
	FString GetThinkingMode();
	UFUNCTION()
	FString SetThinkingMode(const FString& Mode);
	UFUNCTION()
	int32 GetThinkingBudgetTokens();
	UFUNCTION()
	FString GetEffortLevel();
	UFUNCTION()
	FString SetEffortLevel(const FString& Level);
	UFUNCTION()
	FString GetFastMode();
	UFUNCTION()
	FString SetFastMode(const FString& State);
	UFUNCTION()
	bool IsCodexNoticeSeen();
	UFUNCTION()
	void MarkCodexNoticeSeen();
	UFUNCTION()
	FString GetCodexEnvWarning();
	UFUNCTION()
	bool HasApiKey();
	UFUNCTION()
	bool SetApiKey(const FString& Key);
	UFUNCTION()
	void ClearApiKey();
	UFUNCTION()
	void OpenSettings();
	UFUNCTION()
	FString GetSourceCodeEditors();
	UFUNCTION()
	FString GetPlanEditor();
	UFUNCTION()
	void SetPlanEditor(const FString& EditorName);

	// Sign-in, telemetry consent and updates (OrlixAIBridgeAccount.cpp).
	UFUNCTION()
	void BeginOrlixLogin();
	UFUNCTION()
	void PollOrlixLogin(const FString& Code);
	UFUNCTION()
	void OrlixLogout();
	UFUNCTION()
	bool HasOrlixSession();
	UFUNCTION()
	FString GetSessionEmail();
	UFUNCTION()
	bool IsTelemetryConsentKnown();
	UFUNCTION()
	bool IsTelemetryConsented();
	UFUNCTION()
	void AcceptTelemetryConsent();
	UFUNCTION()
	void CheckForUpdate();
	UFUNCTION()
	void AutoCheckForUpdate();
	UFUNCTION()
	void InstallUpdate(const FString& AssetURL);
	UFUNCTION()
	void RestartEditor();

	// Assets, the clipboard and pasted images (OrlixAIBridgeAssets.cpp).
	UFUNCTION()
	bool OpenAsset(const FString& AssetPath);
	UFUNCTION()
	FString SearchAssets(const FString& Query, const FString& TypeFilter);
	UFUNCTION()
	FString GetClipboard();
	UFUNCTION()
	void SetClipboard(const FString& Text);
	UFUNCTION()
	FString GetClipboardImage();
	UFUNCTION()
	FString ReadImageBase64(const FString& Filename);
	UFUNCTION()
	void OpenInBrowser(const FString& Url);

	// Sessions, tabs, plans, project context and change review (OrlixAIBridgeSessions.cpp).
	UFUNCTION()
	FString ListSessions();
	UFUNCTION()
	FString LoadSession(const FString& SessionId);
	UFUNCTION()
	bool DeleteSession(const FString& SessionId);
	UFUNCTION()
	void NewSession();
	UFUNCTION()
	void SetSessionId(const FString& SessionId);
	UFUNCTION()
	void SaveTabState(const FString& Json);
	UFUNCTION()
	FString LoadTabState();
	UFUNCTION()
	void BuildPlan(const FString& FilePath);
	UFUNCTION()
	void OpenPlanInEditor(const FString& FilePath, const FString& EditorName);
	UFUNCTION()
	FString InitProjectContext();
	UFUNCTION()
	FString GetProjectContextStatus();
	UFUNCTION()
	void DismissOnboarding();
	UFUNCTION()
	FString GetImportSources();
	UFUNCTION()
	FString ImportSources(const FString& SelectedIdsJson);
	UFUNCTION()
	void AcceptChanges();
	UFUNCTION()
	void RejectChanges();
	UFUNCTION()
	void ReapplyChanges();
	UFUNCTION()
	void RequestDiffState();
};

/**
 * The sign-in gate in front of a run started from the page. Without a stored sign-in the panel's page gets a fresh
 * initial state and nothing starts; else the sign-in is checked (a check under 60 seconds old is reused) and, unless
 * the backend rejects it, the panel launches the run. Returns at once; the panel is held weakly throughout.
 */
void GateAndLaunch(TWeakPtr<SOrlixAIPanel> Panel, FString Text, bool bIncludeBlueprint, FString ImagesJson);
/** The gate of GateAndLaunch for a run with the page's own reference list. */
void GateAndLaunchWithRefs(TWeakPtr<SOrlixAIPanel> Panel, FString Text, FString RefsJson, FString ImagesJson);
