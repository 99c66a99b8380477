#pragma once

// A throw-away project under /tmp for the benchmark programs that need the editor: its own home folder, the
// project mounted at "/Game/", the editor modules loaded. Removed with everything in it when the program ends.
#include "CoreMinimal.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "UObject/UObjectGlobals.h"
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>

namespace OrlixBench
{
	class FBenchProject
	{
	public:
		/** Name names the folder; Modules are loaded after the asset registry and the editor, in their order. */
		explicit FBenchProject(const char* Name, std::initializer_list<const TCHAR*> Modules = {})
		{
			std::string Template = std::string("/tmp/orlix-") + Name + "-bench-XXXXXX";
			Root = mkdtemp(Template.data());
			setenv("HOME", Root.c_str(), 1);
			FPaths::SetProjectFilePath(FString((Root + "/Bench.uproject").c_str()));
			FModuleManager::Get().SetBinariesDirectory(TEXT(ORLIX_BINARIES_DIR));
			ProcessNewlyLoadedUObjects();
			FModuleManager::Get().LoadModuleChecked(TEXT("AssetRegistry"));
			FModuleManager::Get().LoadModuleChecked(TEXT("UnrealEd"));
			for (const TCHAR* Module : Modules)
			{
				FModuleManager::Get().LoadModuleChecked(Module);
			}
		}
		~FBenchProject() { std::filesystem::remove_all(Root); }

		FBenchProject(const FBenchProject&) = delete;
		FBenchProject& operator=(const FBenchProject&) = delete;

		/** Copies a folder of assets (a sample project's Content) into the project's Content folder. */
		void CopyContent(const char* SourceContent) const
		{
			std::filesystem::copy(SourceContent, Root + "/Content", std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
		}

		std::string Root;
	};
}
