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
		FExportTextCache* Cache = GCurrentExportTextCache;
		if (!Cache)
		{
			Out += Object->GetPathName();
			return;
		}
		// Only the outer's path is kept: most objects a package names are its own, each named once or twice, while
		// their outers (graphs, panels, the asset) are named over and over.
		if (const UObject* Outer = Object->GetOuter())
		{
			Out += Cache->PathNameOf(Outer);
			Out += Separator(Outer);
		}
		Out += Object->GetName();
	}

	void FExportTextCache::AppendClassPathName(FString& Out, const UClass* Class)
	{
		if (FExportTextCache* Cache = GCurrentExportTextCache)
		{
			Out += Cache->PathNameOf(Class);
			return;
		}
		Out += Class->GetPathName();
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

	TCHAR FExportTextCache::Separator(const UObject* Outer)
	{
		// GetPathName's: a ':' after a top-level object (one directly in a package), '.' everywhere else.
		const bool bOuterIsTopLevel = Outer->GetClass() != UPackage::StaticClass() && Outer->GetOuter() && Outer->GetOuter()->GetClass() == UPackage::StaticClass();
		return bOuterIsTopLevel ? TEXT(':') : TEXT('.');
	}

	const FString& FExportTextCache::PathNameOf(const UObject* Object)
	{
		if (const auto Found = PathNames.find(Object); Found != PathNames.end())
		{
			return Found->second;
		}
		// GetPathName's text, from the outer's (kept: the map's entries do not move).
		const FString Name = Object->GetName();
		FString Path;
		if (const UObject* Outer = Object->GetOuter())
		{
			const FString& OuterPath = PathNameOf(Outer);
			Path.Reserve(OuterPath.Len() + 1 + Name.Len());
			Path += OuterPath;
			Path += Separator(Outer);
		}
		Path += Name;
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
