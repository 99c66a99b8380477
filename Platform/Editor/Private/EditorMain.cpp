// orlix-editor: the headless editor. Opens a project folder, loads the plug-in's modules through the module
// manager, and runs the game thread (posted tasks and the core ticker) until SIGINT or SIGTERM.

#include "CoreMinimal.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "EditorPageChannel.h"
#include "Async/TaskGraphInterfaces.h"
#include "Containers/Ticker.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformOutputDevices.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/AppHost.h"
#include "Misc/OutputDeviceFile.h"
#include "Misc/OutputDeviceRedirector.h"
#include "Misc/Paths.h"
#include "Misc/PackageName.h"
#include "Modules/ModuleManager.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
	constexpr int ExitBadUsage = 2;
	/** How long the loop sleeps when the game thread has nothing to do. */
	constexpr float IdleSleepSeconds = 0.001f;

	std::atomic<bool> GExitRequested{false};

	void RequestExit(int)
	{
		GExitRequested = true;
	}

	FString ExecutableDirectory()
	{
		char Buffer[4096];
		const ssize_t Length = readlink("/proc/self/exe", Buffer, sizeof(Buffer) - 1);
		if (Length <= 0)
		{
			return FString();
		}
		Buffer[Length] = 0;
		return FPaths::GetPath(FString(UTF8_TO_TCHAR(Buffer)));
	}

	FString CurrentDirectory()
	{
		char Buffer[4096];
		return getcwd(Buffer, sizeof(Buffer)) ? FString(UTF8_TO_TCHAR(Buffer)) : FString();
	}

	/**
	 * Names, one warning line each, the packages whose changes die with the process: dirty packages that map to a
	 * file (the transient and memory-only packages never do). A headless editor has no dialog to ask before it
	 * drops them, so the log is where the loss shows.
	 */
	void LogUnsavedPackages()
	{
		TArray<FString> Unsaved;
		for (TObjectIterator<UPackage> It; It; ++It)
		{
			const FString Name = It->GetName();
			if (It->IsDirty() && !It->HasAnyFlags(RF_Transient) && !FPackageName::IsFilelessRoot(Name) && FPackageName::IsValidLongPackageName(Name))
			{
				Unsaved.Add(Name);
			}
		}
		Unsaved.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::CaseSensitive) < 0; });
		for (const FString& Name : Unsaved)
		{
			UE_LOG(LogCore, Warning, TEXT("Exiting without saving %s: its unsaved changes are lost"), *Name);
		}
	}

	/** The folder's single "*.uproject" file, or empty when the folder is not a project. */
	FString FindProjectFile(const FString& ProjectDir)
	{
		TArray<FString> ProjectFiles;
		IFileManager::Get().FindFiles(ProjectFiles, *(ProjectDir / TEXT("*.uproject")), true, false);
		return ProjectFiles.Num() == 1 ? ProjectDir / ProjectFiles[0] : FString();
	}

	int PrintUsage()
	{
		std::fprintf(stderr, "usage: orlix-editor --project <project folder> [--page-channel-port <port>] [--substitute-program <program> <stand-in>]\n");
		return ExitBadUsage;
	}
}

int main(int Argc, char** Argv)
{
	FString ProjectDir;
	// The page channel is off unless a port is given.
	int32 PageChannelPort = 0;
	for (int Index = 1; Index < Argc; ++Index)
	{
		const std::string Arg = Argv[Index];
		if (Arg == "--project" && Index + 1 < Argc)
		{
			ProjectDir = FString(UTF8_TO_TCHAR(Argv[++Index]));
		}
		else if (Arg == "--page-channel-port" && Index + 1 < Argc)
		{
			PageChannelPort = FCString::Atoi(UTF8_TO_TCHAR(Argv[++Index]));
			if (PageChannelPort <= 0 || PageChannelPort > 65535)
			{
				return PrintUsage();
			}
		}
		// Test harnesses stand a fake in for a program the machine lacks (for example /usr/bin/swift).
		else if (Arg == "--substitute-program" && Index + 2 < Argc)
		{
			const FString Program = UTF8_TO_TCHAR(Argv[Index + 1]);
			const FString Substitute = UTF8_TO_TCHAR(Argv[Index + 2]);
			Index += 2;
			FPlatformProcess::SetProgramSubstituteForTesting(Program, Substitute);
		}
		else
		{
			return PrintUsage();
		}
	}
	if (ProjectDir.IsEmpty())
	{
		return PrintUsage();
	}
	ProjectDir = FPaths::ConvertRelativePathToFull(CurrentDirectory(), ProjectDir);
	if (!IFileManager::Get().DirectoryExists(*ProjectDir))
	{
		std::fprintf(stderr, "orlix-editor: project folder '%s' does not exist\n", TCHAR_TO_UTF8(*ProjectDir));
		return ExitBadUsage;
	}
	const FString ProjectFile = FindProjectFile(ProjectDir);
	if (ProjectFile.IsEmpty())
	{
		std::fprintf(stderr, "orlix-editor: '%s' is not a project folder (it needs exactly one .uproject file)\n", TCHAR_TO_UTF8(*ProjectDir));
		return ExitBadUsage;
	}

	FPaths::SetProjectFilePath(ProjectFile);
	FOutputDeviceFile LogFile(*FPlatformOutputDevices::GetAbsoluteLogFilename());
	GLog->AddOutputDevice(&LogFile);
	UE_LOG(LogCore, Display, TEXT("Opening project %s"), *ProjectFile);

	// The plug-in is found where it was built from, as the editor finds an engine or project plug-in.
	IPluginManager::Get().AddPluginSearchPath(TEXT(ORLIX_PLUGIN_DIR));
	FModuleManager::Get().SetBinariesDirectory(ExecutableDirectory());

	// As the engine starts: the native types and the engine catalogue, then the asset registry's first scan of
	// the mounted content folders ("/Game/" is the project's Content folder), before any plug-in module loads.
	ProcessNewlyLoadedUObjects();
	// The controller of animation data models, which the engine opens with its core modules: sequences make theirs
	// as they load.
	FModuleManager::Get().LoadModuleChecked(TEXT("AnimationDataController"));
	FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().SearchAllAssets(true);
	// The editor engine (GEditor) and its undo buffer, and the tool menus that editor windows and plug-ins extend.
	FModuleManager::Get().LoadModuleChecked(TEXT("UnrealEd"));
	FModuleManager::Get().LoadModuleChecked(TEXT("ToolMenus"));
	FModuleManager::Get().LoadModuleChecked(TEXT("MaterialEditor"));
	// The Blueprint editor, which opens Blueprints for the asset editor subsystem.
	FModuleManager::Get().LoadModuleChecked(TEXT("Kismet"));
	// The Niagara plug-in, which the editor enables by default: the classes of effect assets a project holds.
	FModuleManager::Get().LoadModuleChecked(TEXT("Niagara"));
	// The Enhanced Input plug-in, enabled in new projects: input action assets and their graph nodes.
	FModuleManager::Get().LoadModuleChecked(TEXT("EnhancedInput"));
	FModuleManager::Get().LoadModuleChecked(TEXT("InputBlueprintNodes"));
	// The gameplay tags and their graph nodes, which the editor always loads.
	FModuleManager::Get().LoadModuleChecked(TEXT("GameplayTags"));
	FModuleManager::Get().LoadModuleChecked(TEXT("GameplayTagsEditor"));
	// The AI module (controllers, behavior trees, blackboards) and its graph nodes, which the editor loads at start.
	FModuleManager::Get().LoadModuleChecked(TEXT("AIModule"));
	FModuleManager::Get().LoadModuleChecked(TEXT("AIGraph"));
	// The editor's element handles, which the engine needs, the sequencer's tools, and the control rig plug-in,
	// enabled by default: types that scripts and node text name.
	FModuleManager::Get().LoadModuleChecked(TEXT("TypedElementFramework"));
	FModuleManager::Get().LoadModuleChecked(TEXT("MovieSceneTools"));
	FModuleManager::Get().LoadModuleChecked(TEXT("ControlRig"));
	// The AR system and the audio analyzers of a project that enables them: types that scripts and node text name.
	FModuleManager::Get().LoadModuleChecked(TEXT("AugmentedReality"));
	FModuleManager::Get().LoadModuleChecked(TEXT("AudioSynesthesia"));
	// The HTTP client and the developer settings, which the plug-in's account client uses from its start, and the
	// zip reader of its updater.
	FModuleManager::Get().LoadModuleChecked(TEXT("HTTP"));
	FModuleManager::Get().LoadModuleChecked(TEXT("DeveloperSettings"));
	FModuleManager::Get().LoadModuleChecked(TEXT("FileUtilities"));
	// The UI: the Slate application, whose windows and dock tabs the loop ticks, and the modules the chat panel
	// reaches from its start: the embedded browser and the application services (the clipboard).
	FSlateApplication::Create();
	FModuleManager::Get().LoadModuleChecked(TEXT("WebBrowser"));
	FModuleManager::Get().LoadModuleChecked(TEXT("ApplicationCore"));
	// The settings module, which lists every developer settings class (the plug-in's among them) as a settings page.
	FModuleManager::Get().LoadModuleChecked(TEXT("Settings"));

	std::signal(SIGINT, RequestExit);
	std::signal(SIGTERM, RequestExit);
	// No one sees this editor's windows or answers its dialogs: a module that cannot work ends it instead.
	OrlixAppHost::SetUnattended(true);

	for (const TCHAR* ModuleName : {TEXT("OrlixLayoutCore"), TEXT("OrlixAI")})
	{
		if (FModuleManager::Get().LoadModule(ModuleName) == nullptr)
		{
			UE_LOG(LogCore, Error, TEXT("Failed to load module %s"), ModuleName);
			FModuleManager::Get().UnloadModulesAtShutdown();
			GLog->RemoveOutputDevice(&LogFile);
			return 1;
		}
	}
	FEditorPageChannel PageChannel;
	// A module that could not start asks the editor to end from its start-up: it shuts down without running.
	if (PageChannelPort > 0 && !IsEngineExitRequested())
	{
		const FString TokenFile = FPaths::ProjectSavedDir() / TEXT("PageChannel.json");
		FString Error;
		if (!PageChannel.Start(static_cast<uint32>(PageChannelPort), TokenFile, Error))
		{
			UE_LOG(LogCore, Error, TEXT("Page channel: %s"), *Error);
			FModuleManager::Get().UnloadModulesAtShutdown();
			GLog->RemoveOutputDevice(&LogFile);
			return 1;
		}
		UE_LOG(LogCore, Display, TEXT("Page channel on 127.0.0.1:%d; token in %s"), PageChannelPort, *TokenFile);
	}
	if (!IsEngineExitRequested())
	{
		UE_LOG(LogCore, Display, TEXT("Editor running; press Ctrl+C to stop"));
	}

	double LastTime = FPlatformTime::Seconds();
	while (!GExitRequested && !IsEngineExitRequested())
	{
		FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
		const double Now = FPlatformTime::Seconds();
		FTSTicker::GetCoreTicker().Tick(static_cast<float>(Now - LastTime));
		FSlateApplication::Get().TickWithDeltaTime(static_cast<float>(Now - LastTime));
		LastTime = Now;
		FPlatformProcess::Sleep(IdleSleepSeconds);
	}

	UE_LOG(LogCore, Display, TEXT("Shutting down"));
	LogUnsavedPackages();
	PageChannel.Stop();
	FModuleManager::Get().UnloadModulesAtShutdown();
	FTaskGraphInterface::Get().ProcessThreadUntilIdle(ENamedThreads::GameThread);
	FSlateApplication::Shutdown();
	GLog->Flush();
	GLog->RemoveOutputDevice(&LogFile);
	uint8 ReturnCode = 0;
	OrlixAppHost::HasOverriddenReturnCode(&ReturnCode);
	return ReturnCode;
}
