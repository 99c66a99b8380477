/*
 * Loads, finds and unloads modules by name. Factories arrive through RegisterModuleFactory, often
 * from a static FModuleInitializerEntry as a library is opened; loading calls the factory, records
 * the module and starts it. Everything shares one FModuleState behind a recursive mutex, and the
 * load order kept there sets the order of shutdown.
 */
#include "Modules/ModuleManager.h"
#include "Misc/Paths.h"
#include <dlfcn.h>
#include <memory>
#include <mutex>

namespace
{
	struct FModuleState
	{
		// Recursive because loading holds it while a library's registrant adds its factory and
		// while StartupModule runs, and both may call back into the manager on the same thread.
		std::recursive_mutex Mutex;
		TMap<FName, FInitializeModuleFunctionPtr> Factories;
		// Loaded modules in load order; shut down from the back.
		TArray<TPair<FName, IModuleInterface*>> Loaded;
		FString BinariesDirectory;

		// Modules the host left loaded at exit are freed, newest first; shutting them down is the host's
		// orderly exit (UnloadModulesAtShutdown), not the process's.
		~FModuleState()
		{
			while (!Loaded.IsEmpty())
			{
				delete Loaded.Pop().Value;
			}
		}
	};

	FModuleState& State()
	{
		static FModuleState Instance;
		return Instance;
	}

	// Call with the lock held: the index is valid only until Loaded changes.
	int32 FindLoaded(const FName& ModuleName)
	{
		return State().Loaded.IndexOfByPredicate([&ModuleName](const TPair<FName, IModuleInterface*>& Entry) { return Entry.Key == ModuleName; });
	}
}

FModuleManager& FModuleManager::Get()
{
	static FModuleManager Instance;
	return Instance;
}

void FModuleManager::RegisterModuleFactory(const FName& ModuleName, FInitializeModuleFunctionPtr Factory)
{
	std::lock_guard Lock(State().Mutex);
	State().Factories.Add(ModuleName, Factory);
}

FModuleInitializerEntry::FModuleInitializerEntry(const TCHAR* InName, FInitializeModuleFunctionPtr InFunction, const TCHAR* InName2)
{
	FModuleManager::Get().RegisterModuleFactory(FName(InName), InFunction);
}

void FModuleManager::SetBinariesDirectory(const FString& Directory)
{
	std::lock_guard Lock(State().Mutex);
	State().BinariesDirectory = Directory;
}

FString FModuleManager::GetModuleFilename(FName ModuleName) const
{
	std::lock_guard Lock(State().Mutex);
	const FInitializeModuleFunctionPtr* Factory = State().Factories.Find(ModuleName);
	Dl_info Info;
	// The factory function lies in the module's own library, so its address leads to that file. A
	// module with no registered factory gives an empty name.
	if (Factory == nullptr || dladdr(reinterpret_cast<void*>(*Factory), &Info) == 0 || Info.dli_fname == nullptr)
	{
		return FString();
	}
	return FPaths::ConvertRelativePathToFull(UTF8_TO_TCHAR(Info.dli_fname));
}

IModuleInterface* FModuleManager::LoadModuleWithFailureReason(const FName ModuleName, EModuleLoadResult& OutFailureReason)
{
	std::lock_guard Lock(State().Mutex);
	if (IModuleInterface* Existing = GetModule(ModuleName))
	{
		OutFailureReason = EModuleLoadResult::Success;
		return Existing;
	}
	if (!State().Factories.Contains(ModuleName) && !State().BinariesDirectory.IsEmpty())
	{
		// Opening the library runs its IMPLEMENT_MODULE registrant, which adds the factory.
		const FString LibraryPath = State().BinariesDirectory / FString::Printf(TEXT("libUnrealEditor-%s.so"), *ModuleName.ToString());
		// RTLD_NOW makes missing symbols fail here and not at a later call; RTLD_GLOBAL lets
		// libraries opened afterwards use this one's symbols. The handle is not kept, so the
		// library stays open after UnloadModule and its factory can be called again.
		if (dlopen(TCHAR_TO_UTF8(*LibraryPath), RTLD_NOW | RTLD_GLOBAL) == nullptr)
		{
			UE_LOG(LogCore, Warning, TEXT("Could not load module library %s: %hs"), *LibraryPath, dlerror());
			OutFailureReason = EModuleLoadResult::CouldNotBeLoadedByOS;
			return nullptr;
		}
	}
	const FInitializeModuleFunctionPtr* Factory = State().Factories.Find(ModuleName);
	// Also reached when a library opened well but registered no factory under this name.
	if (Factory == nullptr)
	{
		OutFailureReason = EModuleLoadResult::FileNotFound;
		return nullptr;
	}
	IModuleInterface* Module = (*Factory)();
	if (Module == nullptr)
	{
		OutFailureReason = EModuleLoadResult::FailedToInitialize;
		return nullptr;
	}
	// Recorded before it starts, so a lookup of this name during StartupModule finds the module
	// and does not make a second one. Modules it loads while starting come after it in the list.
	State().Loaded.Add({ModuleName, Module});
	Module->StartupModule();
	OutFailureReason = EModuleLoadResult::Success;
	return Module;
}

IModuleInterface* FModuleManager::LoadModule(const FName ModuleName)
{
	EModuleLoadResult Reason;
	return LoadModuleWithFailureReason(ModuleName, Reason);
}

IModuleInterface& FModuleManager::LoadModuleChecked(const FName ModuleName)
{
	IModuleInterface* Module = LoadModule(ModuleName);
	if (Module == nullptr)
	{
		// Fatal ends the program, so the null pointer is not dereferenced below.
		UE_LOG(LogCore, Fatal, TEXT("Module '%s' could not be loaded"), *ModuleName.ToString());
	}
	return *Module;
}

bool FModuleManager::IsModuleLoaded(const FName ModuleName) const
{
	std::lock_guard Lock(State().Mutex);
	return FindLoaded(ModuleName) != INDEX_NONE;
}

IModuleInterface* FModuleManager::GetModule(const FName ModuleName)
{
	std::lock_guard Lock(State().Mutex);
	const int32 Index = FindLoaded(ModuleName);
	return Index == INDEX_NONE ? nullptr : State().Loaded[Index].Value;
}

bool FModuleManager::UnloadModule(const FName ModuleName)
{
	// Declared outside the locked block, so the module is deleted after the lock is released,
	// while its shutdown calls run under it.
	std::unique_ptr<IModuleInterface> Module;
	{
		std::lock_guard Lock(State().Mutex);
		const int32 Index = FindLoaded(ModuleName);
		if (Index == INDEX_NONE)
		{
			return false;
		}
		Module.reset(State().Loaded[Index].Value);
		Module->PreUnloadCallback();
		Module->ShutdownModule();
		State().Loaded.RemoveAt(Index);
	}
	return true;
}

void FModuleManager::UnloadModulesAtShutdown()
{
	while (true)
	{
		FName Last;
		{
			std::lock_guard Lock(State().Mutex);
			if (State().Loaded.IsEmpty())
			{
				return;
			}
			// The last entry is read afresh each round, as a module's shutdown may itself change
			// the list.
			Last = State().Loaded.Last().Key;
		}
		UnloadModule(Last);
	}
}

TArray<FName> FModuleManager::GetLoadedModuleNames() const
{
	std::lock_guard Lock(State().Mutex);
	TArray<FName> Names;
	for (const TPair<FName, IModuleInterface*>& Entry : State().Loaded)
	{
		Names.Add(Entry.Key);
	}
	return Names;
}
