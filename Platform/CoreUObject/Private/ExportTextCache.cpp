#include "CoreUObjectPrivate.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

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
		Object->GetFName().AppendString(Out);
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

	const FExportTextCache::FTypeLayout* FExportTextCache::FindLayout(const UStruct* Struct)
	{
		FExportTextCache* Cache = GCurrentExportTextCache;
		return Cache ? &Cache->LayoutOf(Struct) : nullptr;
	}

	const FExportTextCache::FTypeLayout& FExportTextCache::LayoutOf(const UStruct* Struct)
	{
		if (Struct == LastLayoutType)
		{
			return *LastLayout;
		}
		const auto [Found, bNew] = Layouts.try_emplace(Struct);
		FTypeLayout& Layout = Found->second;
		if (bNew)
		{
			// A member structure's layout is listed (ContainsObjectReference asks for it) before this one is complete;
			// one that holds itself finds its own entry, still empty, and adds nothing.
			for (TFieldIterator<FProperty> It(Struct); It; ++It)
			{
				FProperty* Property = *It;
				const FArrayProperty* Array = CastField<FArrayProperty>(Property);
				const bool bHoldsReferences = Property->ContainsObjectReference();
				Layout.Properties.Add({Property, Property->ArrayDim == 1 ? Array : nullptr, Property->GetOwnerStruct(), Property->GetName(),
					Property->HasAnyPropertyFlags(CPF_Transient), Property->HasAnyPropertyFlags(CPF_Deprecated), bHoldsReferences});
				Layout.bHoldsReferences |= bHoldsReferences;
			}
		}
		LastLayoutType = Struct;
		LastLayout = &Layout;
		return Layout;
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
}
