/*
 * Holds the module's lifetime: start-up creates a shared token, shut-down releases it, and Get
 * loads the module on demand.
 */
#include "OrlixAIModule.h"
#include "OrlixAILog.h"
#include "Modules/ModuleManager.h"

// A failed load stops the editor instead of returning null.
FOrlixAIModule& FOrlixAIModule::Get()
{
	return FModuleManager::LoadModuleChecked<FOrlixAIModule>(TEXT("OrlixAI"));
}

void FOrlixAIModule::StartupModule()
{
	UE_LOG(LogOrlixAI, Log, TEXT("Orlix starting up..."));
	AliveToken = MakeShared<uint8, ESPMode::ThreadSafe>(0);
}

void FOrlixAIModule::ShutdownModule()
{
	UE_LOG(LogOrlixAI, Log, TEXT("Orlix shutting down..."));
	AliveToken.Reset();
}

IMPLEMENT_MODULE(FOrlixAIModule, OrlixAI)
