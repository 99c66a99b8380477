#include "CoreUObjectPrivate.h"
#include "UObject/Package.h"

namespace UE::CoreUObject::Private
{
	namespace
	{
		thread_local FExportTextCache* GCurrentExportTextCache = nullptr;
	}

	FExportTextCache::FExportTextCache() : Enclosing(GCurrentExportTextCache)
	{
		GCurrentExportTextCache = this;
	}

	FExportTextCache::~FExportTextCache()
	{
		GCurrentExportTextCache = Enclosing;
	}

	void FExportTextCache::AppendPathName(FString& Out, const UObject* Object)
	{
		if (FExportTextCache* Cache = GCurrentExportTextCache)
		{
			Out += Cache->PathNameOf(Object);
			return;
		}
		Out += Object->GetPathName();
	}

	void FExportTextCache::AppendName(FString& Out, FName Name)
	{
		if (FExportTextCache* Cache = GCurrentExportTextCache)
		{
			Out += Cache->NameOf(Name);
			return;
		}
		Out += Name.ToString();
	}

	const FString& FExportTextCache::PathNameOf(const UObject* Object)
	{
		if (const auto Found = PathNames.find(Object); Found != PathNames.end())
		{
			return Found->second;
		}
		// GetPathName's text, from the outer's (kept: the map's entries do not move).
		FString Path;
		if (const UObject* Outer = Object->GetOuter())
		{
			Path = PathNameOf(Outer);
			const bool bOuterIsTopLevel = Outer->GetClass() != UPackage::StaticClass() && Outer->GetOuter() && Outer->GetOuter()->GetClass() == UPackage::StaticClass();
			Path += bOuterIsTopLevel ? TEXT(':') : TEXT('.');
		}
		Path += Object->GetName();
		return PathNames.emplace(Object, MoveTemp(Path)).first->second;
	}

	const FString& FExportTextCache::NameOf(FName Name)
	{
		const uint64 Key = (static_cast<uint64>(static_cast<uint32>(Name.GetDisplayIndex())) << 32) | static_cast<uint32>(Name.GetNumber());
		if (const auto Found = Names.find(Key); Found != Names.end())
		{
			return Found->second;
		}
		return Names.emplace(Key, Name.ToString()).first->second;
	}
}
