#pragma once

// A throw-away project under /tmp for a benchmark program: home and project folder, the engine's binaries, the
// asset registry and editor modules loaded; the folder goes away with the object.
#include "CoreMinimal.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "UObject/UObjectGlobals.h"
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <unistd.h>

namespace OrlixBench
{
	class FBenchProject
	{
	public:
		/** FolderPrefix names the folder under /tmp; ExtraModules load after AssetRegistry and UnrealEd. */
		explicit FBenchProject(const char* FolderPrefix, std::initializer_list<const TCHAR*> ExtraModules = {})
		{
			std::string Pattern = std::string("/tmp/") + FolderPrefix + "-XXXXXX";
			Root = mkdtemp(Pattern.data());
			setenv("HOME", Root.c_str(), 1);
			FPaths::SetProjectFilePath(FString((Root + "/Bench.uproject").c_str()));
			FModuleManager::Get().SetBinariesDirectory(TEXT(ORLIX_BINARIES_DIR));
			ProcessNewlyLoadedUObjects();
			FModuleManager::Get().LoadModuleChecked(TEXT("AssetRegistry"));
			FModuleManager::Get().LoadModuleChecked(TEXT("UnrealEd"));
			for (const TCHAR* Module : ExtraModules)
			{
				FModuleManager::Get().LoadModuleChecked(Module);
			}
		}
		~FBenchProject() { std::system(("rm -rf " + Root).c_str()); }
		FBenchProject(const FBenchProject&) = delete;
		FBenchProject& operator=(const FBenchProject&) = delete;

		std::string Root;
	};
}
