#pragma once

#include "CoreMinimal.h"
#include "PluginDescriptor.h"

enum class EPluginLoadedFrom
{
	Engine,
	Project,
};

// A discovered plug-in. Paths are full paths.
class IPlugin : public TSharedFromThis<IPlugin>
{
public:
	virtual ~IPlugin() = default;

	// The descriptor's file name without its extension.
	virtual const FString& GetName() const = 0;
	virtual const FString& GetFriendlyName() const = 0;
	virtual const FString& GetDescriptorFileName() const = 0;
	// The folder that holds the descriptor.
	virtual FString GetBaseDir() const = 0;
	virtual FString GetContentDir() const = 0;
	// "/<Name>/", where the plug-in's content mounts.
	virtual FString GetMountedAssetPath() const = 0;
	virtual bool IsEnabled() const = 0;
	virtual bool CanContainContent() const = 0;
	virtual EPluginLoadedFrom GetLoadedFrom() const = 0;
	virtual const FPluginDescriptor& GetDescriptor() const = 0;
};

// Finds the plug-ins of the engine, of the project ("<Project>/Plugins") and of added search paths: in each
// folder tree, every ".uplugin" file, without looking below a folder that holds one. Every discovered
// plug-in is enabled. When two share a name the first found wins: project, added paths, then engine.
class IPluginManager
{
public:
	PROJECTS_API static IPluginManager& Get();
	virtual ~IPluginManager() = default;

	// Discovers the plug-ins again.
	virtual void RefreshPluginsList() = 0;
	// Null when no plug-in has the name (compared ignoring case).
	virtual TSharedPtr<IPlugin> FindPlugin(const FStringView Name) = 0;
	virtual TArray<TSharedRef<IPlugin>> GetEnabledPlugins() = 0;
	virtual TArray<TSharedRef<IPlugin>> GetDiscoveredPlugins() = 0;
	// False when the path was already added.
	virtual bool AddPluginSearchPath(const FString& ExtraDiscoveryPath, bool bRefresh = true) = 0;
	// False when the path was not among the added ones.
	virtual bool RemovePluginSearchPath(const FString& PathToRemove, bool bRefresh = true) = 0;

	// Test hook: discovery searches only these folders, in order (none: no plug-in is found), until
	// ClearDiscoveryRootsForTesting restores the normal roots. Both refresh the list.
	virtual void SetDiscoveryRootsForTesting(const TArray<FString>& Roots) = 0;
	virtual void ClearDiscoveryRootsForTesting() = 0;
};
