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

	/** The live run configuration; each run copies it. */
	FOrlixAIAgentConfig Config;

	/** Exists exactly between start-up and shut-down; asynchronous work holds it weakly. */
	TSharedPtr<uint8, ESPMode::ThreadSafe> AliveToken;
};
