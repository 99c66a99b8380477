#include "Interfaces/IPluginManager.h"
#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "Misc/Optional.h"
#include "Misc/ScopeLock.h"

DEFINE_LOG_CATEGORY_STATIC(LogPluginManager, Log, All);

namespace
{
	class FPlugin final : public IPlugin
	{
	public:
		FPlugin(const FString& InFileName, FPluginDescriptor&& InDescriptor, EPluginLoadedFrom InLoadedFrom)
			: Name(FPaths::GetBaseFilename(InFileName))
			, FileName(InFileName)
			, Descriptor(MoveTemp(InDescriptor))
			, LoadedFrom(InLoadedFrom)
		{
		}

		const FString& GetName() const override { return Name; }
		const FString& GetFriendlyName() const override { return Descriptor.FriendlyName.IsEmpty() ? Name : Descriptor.FriendlyName; }
		const FString& GetDescriptorFileName() const override { return FileName; }
		FString GetBaseDir() const override { return FPaths::GetPath(FileName); }
		FString GetContentDir() const override { return GetBaseDir() / TEXT("Content"); }
		FString GetMountedAssetPath() const override { return FString::Printf(TEXT("/%s/"), *Name); }
		bool IsEnabled() const override { return true; }
		bool CanContainContent() const override { return Descriptor.bCanContainContent; }
		EPluginLoadedFrom GetLoadedFrom() const override { return LoadedFrom; }
		const FPluginDescriptor& GetDescriptor() const override { return Descriptor; }

	private:
		FString Name;
		FString FileName;
		FPluginDescriptor Descriptor;
		EPluginLoadedFrom LoadedFrom;
	};

	// Descriptor files under Directory; a folder that holds one is not searched further down.
	void FindDescriptorFiles(const FString& Directory, TArray<FString>& OutFiles)
	{
		TArray<FString> Descriptors;
		IFileManager::Get().FindFiles(Descriptors, *(Directory / TEXT("*.uplugin")), true, false);
		if (!Descriptors.IsEmpty())
		{
			Descriptors.Sort();
			for (const FString& Descriptor : Descriptors)
			{
				OutFiles.Add(Directory / Descriptor);
			}
			return;
		}
		TArray<FString> SubDirectories;
		IFileManager::Get().FindFiles(SubDirectories, *(Directory / TEXT("*")), false, true);
		SubDirectories.Sort();
		for (const FString& SubDirectory : SubDirectories)
		{
			FindDescriptorFiles(Directory / SubDirectory, OutFiles);
		}
	}

	class FPluginManager final : public IPluginManager
	{
	public:
		void RefreshPluginsList() override
		{
			FScopeLock Lock(&Mutex);
			bDiscovered = true;
			TArray<TPair<FString, EPluginLoadedFrom>> Roots;
			if (TestRoots.IsSet())
			{
				for (const FString& Path : TestRoots.GetValue())
				{
					Roots.Add({Path, EPluginLoadedFrom::Project});
				}
			}
			else if (FPaths::IsProjectFilePathSet())
			{
				Roots.Add({FPaths::ProjectPluginsDir(), EPluginLoadedFrom::Project});
			}
			if (!TestRoots.IsSet())
			{
				for (const FString& Path : ExtraSearchPaths)
				{
					Roots.Add({Path, EPluginLoadedFrom::Project});
				}
				Roots.Add({FPaths::EngineDir() / TEXT("Plugins"), EPluginLoadedFrom::Engine});
			}

			TArray<TSharedRef<IPlugin>> Found;
			for (const TPair<FString, EPluginLoadedFrom>& Root : Roots)
			{
				TArray<FString> Files;
				FindDescriptorFiles(FPaths::ConvertRelativePathToFull(Root.Key), Files);
				for (const FString& File : Files)
				{
					AddPlugin(File, Root.Value, Found);
				}
			}
			Plugins = MoveTemp(Found);
		}

		TSharedPtr<IPlugin> FindPlugin(const FStringView Name) override
		{
			FScopeLock Lock(&Mutex);
			EnsureDiscovered();
			const FString SoughtName(Name);
			for (const TSharedRef<IPlugin>& Plugin : Plugins)
			{
				if (Plugin->GetName() == SoughtName)
				{
					return Plugin;
				}
			}
			return nullptr;
		}

		TArray<TSharedRef<IPlugin>> GetEnabledPlugins() override { return GetDiscoveredPlugins(); }

		TArray<TSharedRef<IPlugin>> GetDiscoveredPlugins() override
		{
			FScopeLock Lock(&Mutex);
			EnsureDiscovered();
			return Plugins;
		}

		bool AddPluginSearchPath(const FString& ExtraDiscoveryPath, bool bRefresh) override
		{
			FScopeLock Lock(&Mutex);
			FString Path = FPaths::ConvertRelativePathToFull(ExtraDiscoveryPath);
			FPaths::NormalizeDirectoryName(Path);
			if (ExtraSearchPaths.Contains(Path))
			{
				return false;
			}
			ExtraSearchPaths.Add(Path);
			if (bRefresh)
			{
				RefreshPluginsList();
			}
			return true;
		}

		bool RemovePluginSearchPath(const FString& PathToRemove, bool bRefresh) override
		{
			FScopeLock Lock(&Mutex);
			FString Path = FPaths::ConvertRelativePathToFull(PathToRemove);
			FPaths::NormalizeDirectoryName(Path);
			const bool bRemoved = ExtraSearchPaths.Remove(Path) > 0;
			if (bRefresh)
			{
				RefreshPluginsList();
			}
			return bRemoved;
		}

		void SetDiscoveryRootsForTesting(const TArray<FString>& Roots) override
		{
			FScopeLock Lock(&Mutex);
			TestRoots = Roots;
			RefreshPluginsList();
		}

		void ClearDiscoveryRootsForTesting() override
		{
			FScopeLock Lock(&Mutex);
			TestRoots.Reset();
			RefreshPluginsList();
		}

	private:
		void EnsureDiscovered()
		{
			if (!bDiscovered)
			{
				RefreshPluginsList();
			}
		}

		static void AddPlugin(const FString& File, EPluginLoadedFrom LoadedFrom, TArray<TSharedRef<IPlugin>>& Found)
		{
			const FString Name = FPaths::GetBaseFilename(File);
			if (const TSharedRef<IPlugin>* Existing = Found.FindByPredicate([&Name](const TSharedRef<IPlugin>& Plugin) { return Plugin->GetName() == Name; }))
			{
				UE_LOG(LogPluginManager, Warning, TEXT("Plugin '%s' at %s is ignored: already found at %s"), *Name, *File, *(*Existing)->GetDescriptorFileName());
				return;
			}
			FPluginDescriptor Descriptor;
			FText FailReason;
			if (!Descriptor.Load(File, FailReason))
			{
				UE_LOG(LogPluginManager, Warning, TEXT("Plugin descriptor %s could not be read: %s"), *File, *FailReason.ToString());
				return;
			}
			Found.Add(MakeShared<FPlugin>(File, MoveTemp(Descriptor), LoadedFrom));
		}

		FCriticalSection Mutex;
		TArray<TSharedRef<IPlugin>> Plugins;
		TArray<FString> ExtraSearchPaths;
		TOptional<TArray<FString>> TestRoots;
		bool bDiscovered = false;
	};
}

IPluginManager& IPluginManager::Get()
{
	static FPluginManager Instance;
	return Instance;
}
