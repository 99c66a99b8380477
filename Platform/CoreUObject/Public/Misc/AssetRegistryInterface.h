#pragma once

#include "CoreMinimal.h"

class IAssetRegistry;
class FAssetRegistryModule;

namespace UE::AssetRegistry
{
	/** The kinds of dependency between packages and assets, as flags. */
	enum class EDependencyCategory : uint8
	{
		Package = 0x01,
		Manage = 0x02,
		SearchableName = 0x04,
		None = 0x0,
		All = Package | Manage | SearchableName,
	};
	ENUM_CLASS_FLAGS(EDependencyCategory)

	namespace Private
	{
		/**
		 * Where the loaded registry is found. It lives here rather than in the registry's module so that modules that
		 * only include the registry's interface reach it.
		 */
		class IAssetRegistrySingleton
		{
		public:
			static IAssetRegistry* Get()
			{
				return Singleton;
			}

		private:
			static COREUOBJECT_API IAssetRegistry* Singleton;
			friend class ::FAssetRegistryModule;
		};
	}
}
