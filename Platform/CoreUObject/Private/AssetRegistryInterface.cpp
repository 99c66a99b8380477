/*
 * Defines the asset registry singleton pointer, null until it is set.
 */
#include "Misc/AssetRegistryInterface.h"

IAssetRegistry* UE::AssetRegistry::Private::IAssetRegistrySingleton::Singleton = nullptr;
