#pragma once

#include "CoreMinimal.h"
#include "ScopedTempDirectory.h"

// For the object's life the plug-in manager finds "OrlixAI" only in a temporary folder: mounted there with a
// descriptor carrying VersionName (none when empty), or not at all. No test installs into or cleans the checkout.
class FScopedPluginMount
{
public:
	enum class EMount
	{
		Mounted,
		NotMounted,
	};

	explicit FScopedPluginMount(const FString& VersionName, EMount Mount = EMount::Mounted);
	~FScopedPluginMount();
	FScopedPluginMount(const FScopedPluginMount&) = delete;
	FScopedPluginMount& operator=(const FScopedPluginMount&) = delete;

	// "<temp>/OrlixAI", full path (exists only when mounted).
	const FString& GetPluginDir() const { return PluginDir; }

private:
	FScopedTempDirectory Root;
	FString PluginDir;
};
