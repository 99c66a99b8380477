#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

using FInitializeModuleFunctionPtr = IModuleInterface* (*)();

enum class EModuleLoadResult : uint8 { Success, FileNotFound, FileIncompatible, CouldNotBeLoadedByOS, FailedToInitialize };

// Loads modules by name: from the factories that module libraries register when they are loaded into
// the process (IMPLEMENT_MODULE), else by opening "UnrealEditor-<Name>.so" from the binaries folder.
// Modules shut down in the reverse order of their loading.
class FModuleManager
{
public:
	CORE_API static FModuleManager& Get();

	CORE_API IModuleInterface* LoadModule(const FName InModuleName);
	CORE_API IModuleInterface& LoadModuleChecked(const FName InModuleName);
	CORE_API IModuleInterface* LoadModuleWithFailureReason(const FName InModuleName, EModuleLoadResult& OutFailureReason);
	CORE_API bool IsModuleLoaded(const FName InModuleName) const;
	CORE_API IModuleInterface* GetModule(const FName InModuleName);
	CORE_API bool UnloadModule(const FName InModuleName);
	CORE_API void UnloadModulesAtShutdown();
	TArray<FName> GetLoadedModuleNames() const;

	template <typename TModuleInterface>
	static TModuleInterface& LoadModuleChecked(const FName InModuleName) { return static_cast<TModuleInterface&>(Get().LoadModuleChecked(InModuleName)); }
	template <typename TModuleInterface>
	static TModuleInterface* LoadModulePtr(const FName InModuleName) { return static_cast<TModuleInterface*>(Get().LoadModule(InModuleName)); }
	template <typename TModuleInterface>
	static TModuleInterface& GetModuleChecked(const FName ModuleName)
	{
		IModuleInterface* Module = Get().GetModule(ModuleName);
		check(Module);
		return static_cast<TModuleInterface&>(*Module);
	}
	template <typename TModuleInterface>
	static TModuleInterface* GetModulePtr(const FName ModuleName) { return static_cast<TModuleInterface*>(Get().GetModule(ModuleName)); }

	// Called by IMPLEMENT_MODULE when a module library is loaded into the process.
	CORE_API void RegisterModuleFactory(const FName& ModuleName, FInitializeModuleFunctionPtr Factory);
	// Folder searched for module libraries that are not in the process yet.
	ORLIX_STANDIN_API void SetBinariesDirectory(const FString& Directory);

	// Full path of the library file that holds the module; empty for a module no library has registered.
	CORE_API FString GetModuleFilename(FName ModuleName) const;

private:
	FModuleManager() = default;
};

// Registers a module's factory while its library is loaded (IMPLEMENT_MODULE).
class FModuleInitializerEntry
{
public:
	CORE_API FModuleInitializerEntry(const TCHAR* InName, FInitializeModuleFunctionPtr InFunction, const TCHAR* InName2 = nullptr);
};

// A module that does nothing at startup and shutdown.
class FDefaultModuleImpl : public IModuleInterface
{
};

#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName) \
	static IModuleInterface* Initialize##ModuleName##Module() { return new ModuleImplClass(); } \
	static FModuleInitializerEntry ModuleName##InitializerEntry(TEXT(#ModuleName), Initialize##ModuleName##Module);

#define IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName) IMPLEMENT_MODULE(ModuleImplClass, ModuleName)
