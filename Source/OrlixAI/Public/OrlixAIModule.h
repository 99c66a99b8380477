#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"
#include "OrlixAIAgentConfig.h"

class FBlueprintEditor;
class FLayoutExtender;
class FSpawnTabArgs;
class FWorkflowAllowedTabSet;
class SDockTab;

/**
 * The editor module of the plug-in and the hub of the system: it owns the live run configuration and,
 * as the subsystems grow, the tool server, the panels, the current agent run and the change-review state.
 * Every tool handler is one of its member functions. It lives from StartupModule to ShutdownModule, on the
 * editor's game thread.
 */
class ORLIXAI_API FOrlixAIModule : public IModuleInterface
{
public:
	virtual void StartupModule() override;
	virtual void ShutdownModule() override;

	/** The module object, loaded on demand; fails hard when the module is absent. */
	static FOrlixAIModule& Get();

	/**
	 * The per-user configuration folder: ".orlix" in the home folder when it exists, else ".orlixai" when
	 * that exists, else ".orlix". Choosing it never creates it. Empty when no home folder is known, so that
	 * nothing secret is ever written relative to the working folder.
	 */
	static FString GetConfigDir();
	/** "settings.json" in the configuration folder; empty when there is no configuration folder. */
	static FString GetSettingsPath();

	/** Reads "settings.json" into Config; a missing or unreadable file changes nothing. */
	void LoadSettings();
	/** Writes the eight persisted settings of Config, keeping every other key of the file in place. */
	void SaveSettings();

	/** "OrlixAIPanel": the id of the assistant's tab in the global tab manager and in every Blueprint editor. */
	static const FName OrlixAIPanelTabId;

	/** The live run configuration; each run copies it. */
	FOrlixAIAgentConfig Config;

	/** Subscription to the Blueprint editor's tab registration. */
	FDelegateHandle BlueprintEditorTabsHandle;
	/** Subscription to the Blueprint editor's layout extension. */
	FDelegateHandle BlueprintEditorLayoutHandle;
	/** The tab the Blueprint-editor tab factory spawned last. */
	TWeakPtr<SDockTab> BlueprintEditorTab;

	/** Exists exactly between start-up and shut-down; asynchronous work holds it weakly. */
	TSharedPtr<uint8, ESPMode::ThreadSafe> AliveToken;

private:
	/** Start-up: removes expired session files (ORLIXAI_SESSION_RETENTION_DAYS, 30 by default) and logs the counts. */
	void SweepSessions();
	/**
	 * Start-up: each provider's API key from its environment variable, else from the encrypted key store (the
	 * Anthropic key also from a legacy plain-text file, moved into the store), and the Codex proxy settings.
	 */
	void ReadEnvironmentKeys();
	/** Moves the legacy plain-text "credentials" key into the key store and deletes the plain-text files. */
	void MigrateLegacyKeyFile();
	/** Start-up: the ORLIXAI_EVAL_* overrides and the fast-mode force, after the settings file. */
	void ApplyEvaluationOverrides();

	/** The nomad tab "OrlixAIPanel" in the global tab manager. */
	void RegisterTabSpawner();
	void UnregisterTabSpawner();
	/** A new nomad dock tab holding the chat panel; every spawn makes a new panel. */
	TSharedRef<SDockTab> SpawnOrlixAITab(const FSpawnTabArgs& Args);
	/** The assistant's tab in every Blueprint editor and its place in the editor's default layout. */
	void RegisterBlueprintEditorExtension();
	void UnregisterBlueprintEditorExtension();
	/** Adds the assistant's tab factory to the tab set of each mode a Blueprint editor sets up. */
	void HandleRegisterBlueprintEditorTabs(FWorkflowAllowedTabSet& TabFactories, FName ModeName, TSharedPtr<FBlueprintEditor> BlueprintEditor);
	/** Places the assistant's tab after the Details tab, closed. */
	void HandleRegisterBlueprintEditorLayout(FLayoutExtender& Extender);
};
