#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"
#include "OrlixAIAgentConfig.h"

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

	/** The live run configuration; each run copies it. */
	FOrlixAIAgentConfig Config;

	/** Exists exactly between start-up and shut-down; asynchronous work holds it weakly. */
	TSharedPtr<uint8, ESPMode::ThreadSafe> AliveToken;

private:
	/** Start-up: the API keys and the Codex proxy settings from the environment. */
	void ReadEnvironmentKeys();
	/** Start-up: the ORLIXAI_EVAL_* overrides and the fast-mode force, after the settings file. */
	void ApplyEvaluationOverrides();
};
