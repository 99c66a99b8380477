// The asset, reference, source and log tools: the asset query, search_assets, get_references, read_source, read_logs,
// create_asset and manage_asset.

#include "OrlixAIModule.h"

#include "AssetRegistry/ARFilter.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "AssetTools/OrlixAIAssetCreateKinds.h"
#include "AssetTools/OrlixAINewAssetLocation.h"
#include "AssetTools/OrlixAIReadSourceHelpers.h"
#include "AssetToolsModule.h"
#include "CoreGlobals.h"
#include "Dom/JsonObject.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformOutputDevices.h"
#include "Internationalization/Regex.h"
#include "Misc/FeedbackContext.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDevice.h"
#include "Misc/OutputDeviceRedirector.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "ObjectTools.h"
#include "OrlixAIBlueprintSave.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAIFileUtils.h"
#include "OrlixAIUtils.h"
#include "ScopedTransaction.h"
#include "Templates/Casts.h"
#include "UObject/ObjectRedirector.h"
#include "UObject/Package.h"
#include "UObject/ReferencerFinder.h"
#include "UObject/UObjectHash.h"

namespace
{
	/** The largest source file read_source loads whole: hand-written source files stay far below it. */
	constexpr int64 ReadSourceMaxFileBytes = 64 * 1024 * 1024;

	/** The friendly class names a search may filter by, case ignored, with the class each means. */
	const TMap<FString, FTopLevelAssetPath>& GetAssetClassMap()
	{
		// Built once, on the first call, and returned by reference, so a pointer from Find stays
		// valid. Case is ignored because TMap hashes and compares FString keys without regard to
		// case. "MaterialInstance" and "MaterialInstanceConstant" are two names for one class. The
		// classes are given as paths rather than through StaticClass, so this file needs no
		// headers from UMG or Niagara.
		static const TMap<FString, FTopLevelAssetPath> ClassMap = {
			{TEXT("Blueprint"), FTopLevelAssetPath(TEXT("/Script/Engine"), TEXT("Blueprint"))},
			{TEXT("WidgetBlueprint"), FTopLevelAssetPath(TEXT("/Script/UMGEditor"), TEXT("WidgetBlueprint"))},
			{TEXT("AnimBlueprint"), FTopLevelAssetPath(TEXT("/Script/Engine"), TEXT("AnimBlueprint"))},
			{TEXT("UserDefinedStruct"), FTopLevelAssetPath(TEXT("/Script/Engine"), TEXT("UserDefinedStruct"))},
			{TEXT("UserDefinedEnum"), FTopLevelAssetPath(TEXT("/Script/Engine"), TEXT("UserDefinedEnum"))},
			{TEXT("DataTable"), FTopLevelAssetPath(TEXT("/Script/Engine"), TEXT("DataTable"))},
			{TEXT("Material"), FTopLevelAssetPath(TEXT("/Script/Engine"), TEXT("Material"))},
			{TEXT("MaterialInstance"), FTopLevelAssetPath(TEXT("/Script/Engine"), TEXT("MaterialInstanceConstant"))},
			{TEXT("MaterialInstanceConstant"), FTopLevelAssetPath(TEXT("/Script/Engine"), TEXT("MaterialInstanceConstant"))},
			{TEXT("Texture2D"), FTopLevelAssetPath(TEXT("/Script/Engine"), TEXT("Texture2D"))},
			{TEXT("StaticMesh"), FTopLevelAssetPath(TEXT("/Script/Engine"), TEXT("StaticMesh"))},
			{TEXT("SkeletalMesh"), FTopLevelAssetPath(TEXT("/Script/Engine"), TEXT("SkeletalMesh"))},
			{TEXT("SoundWave"), FTopLevelAssetPath(TEXT("/Script/Engine"), TEXT("SoundWave"))},
			{TEXT("World"), FTopLevelAssetPath(TEXT("/Script/Engine"), TEXT("World"))},
			{TEXT("ParticleSystem"), FTopLevelAssetPath(TEXT("/Script/Engine"), TEXT("ParticleSystem"))},
			{TEXT("NiagaraSystem"), FTopLevelAssetPath(TEXT("/Script/Niagara"), TEXT("NiagaraSystem"))},
			{TEXT("NiagaraEmitter"), FTopLevelAssetPath(TEXT("/Script/Niagara"), TEXT("NiagaraEmitter"))},
			{TEXT("AnimSequence"), FTopLevelAssetPath(TEXT("/Script/Engine"), TEXT("AnimSequence"))},
			{TEXT("AnimMontage"), FTopLevelAssetPath(TEXT("/Script/Engine"), TEXT("AnimMontage"))},
			{TEXT("AnimComposite"), FTopLevelAssetPath(TEXT("/Script/Engine"), TEXT("AnimComposite"))},
			{TEXT("BlendSpace"), FTopLevelAssetPath(TEXT("/Script/Engine"), TEXT("BlendSpace"))},
			{TEXT("BlendSpace1D"), FTopLevelAssetPath(TEXT("/Script/Engine"), TEXT("BlendSpace1D"))},
			{TEXT("AimOffsetBlendSpace"), FTopLevelAssetPath(TEXT("/Script/Engine"), TEXT("AimOffsetBlendSpace"))},
			{TEXT("AimOffsetBlendSpace1D"), FTopLevelAssetPath(TEXT("/Script/Engine"), TEXT("AimOffsetBlendSpace1D"))},
			{TEXT("Skeleton"), FTopLevelAssetPath(TEXT("/Script/Engine"), TEXT("Skeleton"))},
		};
		return ClassMap;
	}

	/** The short name of a "ParentClass" tag ("/Script/Engine.Actor" or "Class'/Game/X.X_C'" -> "Actor", "X_C"). */
	FString AssetToolsParentClassShortName(const FString& TagValue)
	{
		int32 DotIndex = INDEX_NONE;
		// RightChop drops everything up to and including the last dot: "Class'/Game/X.X_C'"
		// becomes "X_C'", which still carries the closing quote. A text without a dot is taken
		// whole.
		FString Name = TagValue.FindLastChar(TEXT('.'), DotIndex) ? TagValue.RightChop(DotIndex + 1) : TagValue;
		if (Name.EndsWith(TEXT("'"), ESearchCase::CaseSensitive))
		{
			Name.LeftChopInline(1);
		}
		return Name;
	}

	/** A number argument: truncated toward zero, Default when absent. */
	int32 AssetToolsIntArg(const FJsonObject& Args, const TCHAR* Name, int32 Default)
	{
		// JSON numbers arrive as doubles, and in C++ casting a double outside the range of int32
		// is undefined, so the narrowing goes through SaturateToInt32 instead of a plain cast.
		double Number = 0.0;
		return Args.TryGetNumberField(Name, Number) ? OrlixAIUtils::SaturateToInt32(Number) : Default;
	}

	// No range is applied here, so a zero, negative or huge "limit" comes back as it is. Each
	// caller bounds the result itself, and they differ: search_assets turns 0 into its default of
	// 50, while get_references turns it into 1.
	int32 AssetToolsReadLimit(const FJsonObject& Args, int32 DefaultLimit)
	{
		return AssetToolsIntArg(Args, TEXT("limit"), DefaultLimit);
	}

	// An absent argument gives an empty text, the same as one sent empty. The handlers build on
	// that: empty means no filter for a search, and "keep the present folder" for new_path.
	FString AssetToolsStringArg(const FJsonObject& Args, const TCHAR* Name)
	{
		FString Value;
		Args.TryGetStringField(Name, Value);
		return Value;
	}

	/** The first "Limit" packages linked to Root, breadth first, up to ten levels when recursive. */
	TArray<FName> AssetToolsWalkReferences(const IAssetRegistry& Registry, FName Root, bool bDependencies, bool bRecursive, bool bFilterEngine,
		int32 Limit)
	{
		// Bounds a recursive walk over a deep reference graph. A walk that is not recursive leaves
		// the loop after its first level.
		constexpr int32 MaxLevels = 10;
		TArray<FName> Found;
		// Root counts as visited from the start, so a package that links to itself, or a cycle
		// leading back to Root, does not put Root in its own result.
		TSet<FName> Visited = {Root};
		TArray<FName> Frontier = {Root};
		for (int32 Level = 0; Level < MaxLevels && !Frontier.IsEmpty(); ++Level)
		{
			TArray<FName> NextFrontier;
			for (const FName Package : Frontier)
			{
				TArray<FName> Links;
				if (bDependencies)
				{
					// The Package category asks for links between packages only, which leaves out
					// the registry's searchable-name and management links.
					Registry.GetDependencies(Package, Links, UE::AssetRegistry::EDependencyCategory::Package);
				}
				else
				{
					Registry.GetReferencers(Package, Links, UE::AssetRegistry::EDependencyCategory::Package);
				}
				for (const FName Link : Links)
				{
					bool bAlreadyVisited = false;
					// The link is marked before the name tests below, so a package reached by
					// several routes is listed once and a dropped one is not tested again.
					Visited.Add(Link, &bAlreadyVisited);
					if (bAlreadyVisited)
					{
						continue;
					}
					const FString LinkName = Link.ToString();
					// "/Script/" and "/Memory/" packages are dropped whatever the caller asked
					// for; bFilterEngine also drops everything outside "/Game". A dropped package
					// does not enter the next level either, so the walk does not pass through it:
					// with the filter on, /Game/C is not found by way of /Game/A -> /Engine/B ->
					// /Game/C.
					if ((bFilterEngine && !LinkName.StartsWith(TEXT("/Game"), ESearchCase::IgnoreCase))
						|| LinkName.StartsWith(TEXT("/Script/"), ESearchCase::IgnoreCase) || LinkName.StartsWith(TEXT("/Memory/"), ESearchCase::IgnoreCase))
					{
						continue;
					}
					Found.Add(Link);
					if (bRecursive)
					{
						NextFrontier.Add(Link);
					}
				}
			}
			if (!bRecursive)
			{
				break;
			}
			// The next round expands only the packages first found in this one. An empty list here
			// means nothing new was reached, and the loop condition ends the walk.
			Frontier = MoveTemp(NextFrontier);
		}
		// The cut comes after the whole walk, so Limit bounds the reply and not the work. Levels
		// were appended in order, so the nearest packages survive: with 30 direct links, 40 on the
		// second level and a limit of 50, all 30 and the first 20 of the 40 remain.
		if (Found.Num() > Limit)
		{
			Found.SetNum(Limit);
		}
		return Found;
	}

	/** One package of a reference list: its name, and the class and name of its first asset when it has one. */
	TArray<TSharedPtr<FJsonValue>> AssetToolsPackageItems(const IAssetRegistry& Registry, const TArray<FName>& Packages)
	{
		TArray<TSharedPtr<FJsonValue>> Items;
		for (const FName Package : Packages)
		{
			TSharedRef<FJsonObject> Item = MakeShared<FJsonObject>();
			Item->SetStringField(TEXT("path"), Package.ToString());
			TArray<FAssetData> Assets;
			// The registry's records are enough for the class and the name, so nothing is loaded
			// to describe a package. The items keep the order of Packages, nearest first.
			Registry.GetAssetsByPackageName(Package, Assets);
			if (!Assets.IsEmpty())
			{
				Item->SetStringField(TEXT("class"), Assets[0].AssetClassPath.GetAssetName().ToString());
				Item->SetStringField(TEXT("name"), Assets[0].AssetName.ToString());
			}
			Items.Add(MakeShared<FJsonValueObject>(Item));
		}
		return Items;
	}
}

namespace
{
	/**
	 * The asset query with the caller's own test applied inside the walk of the registry's records, before the
	 * sort and the cut to MaxResults, so that records it drops never take the place of records it keeps.
	 */
	void AssetToolsQueryAssets(const FString& Query, const FString& ClassFilter, int32 MaxResults, const TFunctionRef<bool(const FAssetData&)>& Keep,
		TArray<FAssetData>& OutAssets)
	{
		// Cleared first, so the early return for an unknown class leaves the caller an empty array
		// and not its old contents.
		OutAssets.Reset();
		IAssetRegistry& Registry = FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get();

		FARFilter Filter;
		// Recursive paths take in the subfolders of "/Game". Recursive classes take in derived
		// classes, so a filter of "Blueprint" also finds widget and animation Blueprints, whose
		// classes derive from it.
		Filter.bRecursivePaths = true;
		Filter.bRecursiveClasses = true;
		if (!ClassFilter.IsEmpty())
		{
			const FTopLevelAssetPath* ClassPath = GetAssetClassMap().Find(ClassFilter);
			if (!ClassPath)
			{
				// An unknown class gives no assets and no error. A caller that must tell this from
				// a search without matches has to test the name first, as HandleSearchAssets does.
				return;
			}
			// The class across every mounted root; the "/Game" test below keeps the project's own.
			Filter.ClassPaths.Add(*ClassPath);
		}
		else
		{
			Filter.PackagePaths.Add(TEXT("/Game"));
		}
		// During the editor's first scan the registry knows only part of the content, and a search
		// would miss assets without a sign of it. The wait blocks this call until the scan is
		// done.
		if (Registry.IsLoadingAssets())
		{
			Registry.WaitForCompletion();
		}

		TArray<FAssetData> Assets;
		Registry.GetAssets(Filter, Assets, true);
		for (FAssetData& Asset : Assets)
		{
			// The query is looked for in the asset's name, not in its folder. Keep comes last, so
			// the caller's test sees only project assets that already match the query.
			if (Asset.PackageName.ToString().StartsWith(TEXT("/Game"), ESearchCase::IgnoreCase)
				&& (Query.IsEmpty() || Asset.AssetName.ToString().Contains(Query, ESearchCase::IgnoreCase)) && Keep(Asset))
			{
				OutAssets.Add(MoveTemp(Asset));
			}
		}
		// LexicalLess compares the text of the names; the fast comparison of FName goes by
		// internal index and would give no alphabetical order. Sorting before the cut means that
		// the alphabetically first assets are the ones kept. Assets of the same name in different
		// folders have no fixed order among themselves.
		OutAssets.Sort([](const FAssetData& A, const FAssetData& B) { return A.AssetName.LexicalLess(B.AssetName); });
		if (OutAssets.Num() > MaxResults)
		{
			// SetNum must not get a negative size: a MaxResults of -1 passes the test above even
			// for an empty array, and Max turns it into 0.
			OutAssets.SetNum(FMath::Max(MaxResults, 0));
		}
	}

	/** search_assets' folder prefix and parent-class filters; an empty text does not filter. */
	bool AssetToolsPassesSearchFilters(const FAssetData& Asset, const FString& PathPrefix, const FString& ParentClass)
	{
		// PackagePath is the asset's folder without its name, so "/Game/UI" also passes assets in
		// "/Game/UI/Menus".
		if (!PathPrefix.IsEmpty() && !Asset.PackagePath.ToString().StartsWith(PathPrefix, ESearchCase::IgnoreCase))
		{
			return false;
		}
		if (ParentClass.IsEmpty())
		{
			return true;
		}
		FString TagValue;
		// Once a parent class is asked for, an asset whose record has no "ParentClass" tag, such
		// as a texture, is out. The tag is read from the registry's record, so no Blueprint is
		// loaded for the test.
		if (!Asset.GetTagValue(TEXT("ParentClass"), TagValue))
		{
			return false;
		}
		const FString ShortName = AssetToolsParentClassShortName(TagValue);
		// A part of the short name is enough: "pawn" passes an asset whose parent is
		// "PlayerPawn_C". Folders in the class path do not count, since
		// AssetToolsParentClassShortName has cut them off.
		return !ShortName.IsEmpty() && ShortName.Contains(ParentClass, ESearchCase::IgnoreCase);
	}
}

// Runs the shared query with a test that accepts every record, leaving only the name, class and
// "/Game" conditions. An unknown ClassFilter gives an empty OutAssets.
void FOrlixAIModule::QueryAssets(const FString& Query, const FString& ClassFilter, int32 MaxResults, TArray<FAssetData>& OutAssets)
{
	AssetToolsQueryAssets(Query, ClassFilter, MaxResults, [](const FAssetData&) { return true; }, OutAssets);
}

// Runs the query with a high ceiling, counts the matches and only then cuts to the caller's limit,
// so the reply can say how many there were. Like the other handlers here it returns true on errors
// too: true tells the HTTP server that the request was handled and that the reply goes through
// OnComplete.
bool FOrlixAIModule::HandleSearchAssets(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	const TSharedPtr<FJsonObject> Args = ParseRequestBody(Request);
	if (!Args.IsValid())
	{
		SendError(OnComplete, TEXT("INVALID_JSON"), TEXT("Could not parse request body"));
		return true;
	}
	const FString Query = AssetToolsStringArg(*Args, TEXT("query"));
	const FString ClassFilter = AssetToolsStringArg(*Args, TEXT("class_filter"));
	const FString PathPrefix = AssetToolsStringArg(*Args, TEXT("path"));
	const FString ParentClass = AssetToolsStringArg(*Args, TEXT("parent_class"));
	int32 Limit = AssetToolsReadLimit(*Args, 50);
	// Below 1 means the default and not the minimum: 0 and -5 become 50, 120 stays, 1000 becomes
	// 200.
	Limit = Limit < 1 ? 50 : FMath::Min(Limit, 200);

	// Tested here because the query answers an unknown class with an empty list, which the caller
	// would read as "no such assets".
	if (!ClassFilter.IsEmpty() && !GetAssetClassMap().Contains(ClassFilter))
	{
		SendError(OnComplete, TEXT("INVALID_CLASS_FILTER"), FString::Printf(TEXT("Unknown class_filter: '%s'"), *ClassFilter),
			{TEXT("Use: Blueprint, WidgetBlueprint, AnimBlueprint, UserDefinedStruct, UserDefinedEnum, DataTable, Material, Texture2D, StaticMesh, "
				  "SkeletalMesh, SoundWave, World, AnimSequence, AnimMontage, AnimComposite, BlendSpace, BlendSpace1D, AimOffsetBlendSpace, "
				  "AimOffsetBlendSpace1D, Skeleton")});
		return true;
	}

	TArray<FAssetData> Assets;
	// The ceiling of 10000 lies far above the largest limit, so Total is the true number of
	// matches up to that point and stays at 10000 beyond it. The lambda captures by reference,
	// which holds because the query uses it only during the call.
	AssetToolsQueryAssets(Query, ClassFilter, 10000,
		[&PathPrefix, &ParentClass](const FAssetData& Asset) { return AssetToolsPassesSearchFilters(Asset, PathPrefix, ParentClass); }, Assets);
	const FName ParentClassTag(TEXT("ParentClass"));

	// Taken before the cut. With 260 matches and a limit of 50 the reply has count 50, total 260
	// and truncated true.
	const int32 Total = Assets.Num();
	const bool bTruncated = Total > Limit;
	if (bTruncated)
	{
		Assets.SetNum(Limit);
	}
	TArray<TSharedPtr<FJsonValue>> Items;
	for (const FAssetData& Asset : Assets)
	{
		TSharedRef<FJsonObject> Item = MakeShared<FJsonObject>();
		Item->SetStringField(TEXT("asset_path"), Asset.GetObjectPathString());
		Item->SetStringField(TEXT("asset_name"), Asset.AssetName.ToString());
		Item->SetStringField(TEXT("asset_type"), Asset.AssetClassPath.GetAssetName().ToString());
		Item->SetStringField(TEXT("package_path"), Asset.PackagePath.ToString());
		FString TagValue;
		// Only assets with the tag get a "parent_class" key. The value is the same short form the
		// parent_class filter compares, so it can be sent back as a filter.
		if (Asset.GetTagValue(ParentClassTag, TagValue))
		{
			Item->SetStringField(TEXT("parent_class"), AssetToolsParentClassShortName(TagValue));
		}
		Items.Add(MakeShared<FJsonValueObject>(Item));
	}
	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetNumberField(TEXT("count"), Items.Num());
	Data->SetNumberField(TEXT("total"), Total);
	Data->SetArrayField(TEXT("assets"), Items);
	// The key is sent only when something was cut; its absence means the list holds all that the
	// query returned.
	if (bTruncated)
	{
		Data->SetBoolField(TEXT("truncated"), true);
	}
	SendSuccess(OnComplete, Data);
	return true;
}

// Finds the package behind the given path, then walks its links in one or both directions. Links
// are kept per package, so the result names packages and not single objects.
bool FOrlixAIModule::HandleGetReferences(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	const TSharedPtr<FJsonObject> Args = ParseRequestBody(Request);
	if (!Args.IsValid())
	{
		SendError(OnComplete, TEXT("INVALID_JSON"), TEXT("Could not parse request body"));
		return true;
	}
	const FString AssetPath = AssetToolsStringArg(*Args, TEXT("asset_path"));
	// The defaults are set first, and a failed TryGet call for an absent field leaves them in
	// place: direct referencers, with engine content left out.
	FString Direction = TEXT("referencers");
	Args->TryGetStringField(TEXT("direction"), Direction);
	bool bRecursive = false;
	Args->TryGetBoolField(TEXT("recursive"), bRecursive);
	bool bFilterEngine = true;
	Args->TryGetBoolField(TEXT("filter_engine"), bFilterEngine);
	// Clamped to 1..200, so unlike in search_assets a limit of 0 becomes 1 and not the default.
	// With direction "both" it applies to each list on its own, which allows up to 400 packages in
	// one reply.
	const int32 Limit = FMath::Max(FMath::Min(AssetToolsReadLimit(*Args, 50), 200), 1);

	// "/Game/F/A.A" becomes "/Game/F/A", the form under which the registry stores links. A plain
	// package name passes through unchanged.
	const FName RootPackage(*FPackageName::ObjectPathToPackageName(AssetPath));
	IAssetRegistry& Registry = FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get();
	// The path may be an object path or a package name. Only when neither leads to a known asset
	// is it an error; without this test a mistyped path would look like an asset that nothing
	// refers to.
	if (!Registry.GetAssetByObjectPath(FSoftObjectPath(AssetPath)).IsValid())
	{
		TArray<FAssetData> PackageAssets;
		Registry.GetAssetsByPackageName(RootPackage, PackageAssets);
		if (PackageAssets.IsEmpty())
		{
			SendError(OnComplete, TEXT("ASSET_NOT_FOUND"), FString::Printf(TEXT("Asset not found: '%s'"), *AssetPath),
				{TEXT("Use search_assets to find the correct asset path")});
			return true;
		}
	}

	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetStringField(TEXT("asset_path"), AssetPath);
	const bool bBoth = Direction.Equals(TEXT("both"), ESearchCase::IgnoreCase);
	if (bBoth || Direction.Equals(TEXT("dependencies"), ESearchCase::IgnoreCase))
	{
		const TArray<TSharedPtr<FJsonValue>> Items =
			AssetToolsPackageItems(Registry, AssetToolsWalkReferences(Registry, RootPackage, true, bRecursive, bFilterEngine, Limit));
		Data->SetArrayField(TEXT("dependencies"), Items);
		// The count is taken after the cut to Limit, so a count equal to Limit can mean that there
		// are more.
		Data->SetNumberField(TEXT("dependencies_count"), Items.Num());
	}
	if (bBoth || Direction.Equals(TEXT("referencers"), ESearchCase::IgnoreCase))
	{
		const TArray<TSharedPtr<FJsonValue>> Items =
			AssetToolsPackageItems(Registry, AssetToolsWalkReferences(Registry, RootPackage, false, bRecursive, bFilterEngine, Limit));
		Data->SetArrayField(TEXT("referencers"), Items);
		Data->SetNumberField(TEXT("referencers_count"), Items.Num());
	}
	if (bRecursive)
	{
		Data->SetBoolField(TEXT("recursive"), true);
	}
	SendSuccess(OnComplete, Data);
	return true;
}

namespace
{
	/** The source files of the scope's roots whose names match Pattern, sorted; only allowed extensions inside the roots. */
	TArray<FString> ReadSourceFindFiles(const FString& Pattern, const FString& Scope)
	{
		// A scope other than the three below leaves Roots empty, and the search then finds
		// nothing.
		TArray<FString> Roots;
		if (Scope.Equals(TEXT("project"), ESearchCase::IgnoreCase))
		{
			Roots.Add(ReadSourceHelpers::GetProjectSourceDir());
		}
		else if (Scope.Equals(TEXT("engine"), ESearchCase::IgnoreCase))
		{
			// The engine search covers the Runtime and Editor trees only, not the rest of the
			// engine's source folder.
			Roots.Append({ReadSourceHelpers::GetEngineSourceDir() / TEXT("Runtime"), ReadSourceHelpers::GetEngineSourceDir() / TEXT("Editor")});
		}
		else if (Scope.Equals(TEXT("plugins"), ESearchCase::IgnoreCase))
		{
			Roots.Append({ReadSourceHelpers::GetEnginePluginsDir(), ReadSourceHelpers::GetProjectPluginsDir()});
		}
		TArray<FString> Found;
		// A pattern naming folders could reach outside the roots: it matches nothing.
		if (Pattern.Contains(TEXT("/")) || Pattern.Contains(TEXT("\\")) || Pattern.Contains(TEXT("..")))
		{
			return Found;
		}
		for (const FString& Root : Roots)
		{
			// A root need not exist, for example in a project without a plugins folder; it adds
			// nothing and the other roots are still searched.
			if (!IFileManager::Get().DirectoryExists(*Root))
			{
				continue;
			}
			TArray<FString> Files;
			// The two flags ask for files and not for folders. Files is a new array for each root,
			// and what passes the tests below is gathered in Found.
			IFileManager::Get().FindFilesRecursive(Files, *Root, *Pattern, true, false);
			for (const FString& File : Files)
			{
				// The pattern alone could match other file types, so the extension is tested for
				// each file. Names with ".generated.", such as "Actor.generated.h", are output of
				// Unreal's header tool and not source to read. The last test holds the full path
				// against the allowed folders.
				if (ReadSourceHelpers::HasAllowedExtension(File) && !File.Contains(TEXT(".generated."), ESearchCase::IgnoreCase)
					&& ReadSourceHelpers::IsPathInAllowedScope(File))
				{
					Found.Add(File);
				}
			}
		}
		// One sort over all roots, so that the caller's cut to its limit keeps the same files from
		// one request to the next.
		Found.Sort();
		return Found;
	}
}

// Mode "find" lists file names, "raw" returns a window of numbered lines, and any other mode text
// gives the outline. The last two share the steps that resolve the path, test it, check its size
// and load it.
bool FOrlixAIModule::HandleReadSource(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	const TSharedPtr<FJsonObject> Args = ParseRequestBody(Request);
	if (!Args.IsValid())
	{
		SendError(OnComplete, TEXT("INVALID_JSON"), TEXT("Could not parse request body"));
		return true;
	}
	FString Mode = TEXT("outline");
	Args->TryGetStringField(TEXT("mode"), Mode);
	FString Scope = TEXT("project");
	Args->TryGetStringField(TEXT("scope"), Scope);
	// Handled before "file" is read, since a search by pattern has no single file to resolve.
	if (Mode.Equals(TEXT("find"), ESearchCase::IgnoreCase))
	{
		ReadSourceFind(*Args, Scope, OnComplete);
		return true;
	}

	const FString File = AssetToolsStringArg(*Args, TEXT("file"));
	const FString Resolved = ReadSourceHelpers::ResolvePath(File, Scope);
	if (Resolved.IsEmpty())
	{
		SendError(OnComplete, TEXT("FILE_NOT_FOUND"), FString::Printf(TEXT("Source file not found: %s"), *File),
			{TEXT("Use read_source(mode=\"find\") to search for files first"), TEXT("Check the path is relative to Source/ (project) or Source/ (engine)")});
		return true;
	}
	// The test is made on the resolved path, not on the text as sent, because only the resolved
	// path says which file would be opened.
	if (!ReadSourceHelpers::IsPathInAllowedScope(Resolved))
	{
		SendError(OnComplete, TEXT("ACCESS_DENIED"), TEXT("File is outside allowed source directories"));
		return true;
	}
	FString TooLarge;
	// The size is checked before loading, because LoadFileToStringArray brings the whole file into
	// memory even when the reply shows only a few lines.
	if (!OrlixAIFileUtils::CheckLoadSize(Resolved, ReadSourceMaxFileBytes, TooLarge))
	{
		SendError(OnComplete, TEXT("READ_FAILED"), FString::Printf(TEXT("Failed to read file: %s (%s)"), *Resolved, *TooLarge));
		return true;
	}
	TArray<FString> Lines;
	if (!FFileHelper::LoadFileToStringArray(Lines, *Resolved))
	{
		SendError(OnComplete, TEXT("READ_FAILED"), FString::Printf(TEXT("Failed to read file: %s"), *Resolved));
		return true;
	}
	// Counts lines in raw mode and declarations in outline mode: 200 by default, held to 1..500.
	const int32 Limit = FMath::Clamp(AssetToolsReadLimit(*Args, 200), 1, 500);
	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	if (Mode.Equals(TEXT("raw"), ESearchCase::IgnoreCase))
	{
		const int32 Start = FMath::Max(FMath::Min(AssetToolsIntArg(*Args, TEXT("offset"), 0), FMath::Max(Lines.Num() - 1, 0)), 0);
		// End is one past the last index shown, which is also the number of the last line when
		// counting from 1. Start 0 and Limit 200 in a longer file give the heading "1-200"; Start
		// 900 in a file of 1000 lines gives End 1000. The sum is made in 64 bits so that it cannot
		// overflow before Min brings it back into range.
		const int32 End = static_cast<int32>(FMath::Min<int64>(static_cast<int64>(Start) + Limit, Lines.Num()));
		FString Text = FString::Printf(TEXT("// %s (%d lines) \u2014 showing lines %d-%d\n\n"), *FPaths::GetCleanFilename(Resolved), Lines.Num(), Start + 1, End);
		for (int32 Index = Start; Index < End; ++Index)
		{
			// Printed numbers start at 1 while "offset" starts at 0, so sending the last printed
			// number as the next offset continues with the line after it.
			Text += FString::Printf(TEXT("%d: %s\n"), Index + 1, *Lines[Index]);
		}
		Data->SetStringField(TEXT("result"), Text);
		Data->SetNumberField(TEXT("total_lines"), Lines.Num());
		Data->SetNumberField(TEXT("offset"), Start);
		Data->SetNumberField(TEXT("limit"), Limit);
		// Tells whether lines remain after the window; lines skipped before Start do not count.
		// Start 900 with Limit 200 in a file of 1000 lines gives false.
		Data->SetBoolField(TEXT("truncated"), static_cast<int64>(Start) + Limit < Lines.Num());
		Data->SetStringField(TEXT("file_path"), Resolved);
		SendSuccess(OnComplete, Data);
		return true;
	}

	const FString Query = AssetToolsStringArg(*Args, TEXT("query"));
	TArray<ReadSourceHelpers::FOutlineEntry> Entries;
	ReadSourceHelpers::ExtractOutline(Lines, Entries, Query);
	// Taken before the cut, so both the closing note and "total_declarations" give the full number
	// the outline produced for this query.
	const int32 Total = Entries.Num();
	if (Total > Limit)
	{
		Entries.SetNum(Limit);
	}
	// The text is made from the entries that are left after the cut, so without the note added
	// below it would look complete.
	FString Text = ReadSourceHelpers::FormatOutline(Entries, Resolved, Lines.Num(), Query);
	if (Total > Limit)
	{
		Text += FString::Printf(TEXT("\n... truncated (%d of %d declarations shown). Use 'query' to filter.\n"), Limit, Total);
	}
	Data->SetStringField(TEXT("result"), Text);
	Data->SetNumberField(TEXT("total_declarations"), Total);
	Data->SetNumberField(TEXT("total_lines"), Lines.Num());
	Data->SetStringField(TEXT("file_path"), Resolved);
	SendSuccess(OnComplete, Data);
	return true;
}

// Answers mode "find": refuses patterns that match everything, searches the scope's roots, and
// lists each file with its size. It sends the reply itself, so HandleReadSource returns straight
// after the call.
void FOrlixAIModule::ReadSourceFind(const FJsonObject& Args, const FString& Scope, const FHttpResultCallback& OnComplete)
{
	const FString Pattern = AssetToolsStringArg(Args, TEXT("pattern"));
	const FString Trimmed = Pattern.TrimStartAndEnd();
	// Trimmed serves only this test, so that a pattern of blanks or "* " is refused too. Such a
	// pattern would walk whole source trees to return an arbitrary first few files.
	if (Trimmed.IsEmpty() || Trimmed == TEXT("*") || Trimmed == TEXT("*.*") || Trimmed == TEXT("**"))
	{
		SendError(OnComplete, TEXT("PATTERN_TOO_BROAD"), TEXT("Pattern matches everything; narrow it to a specific name fragment or extension."),
			{TEXT("Try patterns like '*Component.h' or 'BP_*.cpp'")});
		return;
	}
	// Cap is both the default and the ceiling. In the engine scope no limit gives 20 and 100 also
	// gives 20; in the others 100 gives 50 and 0 gives 1.
	const int32 Cap = Scope.Equals(TEXT("engine"), ESearchCase::IgnoreCase) ? 20 : 50;
	const int32 Limit = FMath::Clamp(AssetToolsReadLimit(Args, Cap), 1, Cap);
	TArray<FString> Files = ReadSourceFindFiles(Pattern, Scope);
	// Taken before the cut: the text and "total" give all matches, while "count" is the number of
	// files listed.
	const int32 Total = Files.Num();
	if (Total > Limit)
	{
		Files.SetNum(Limit);
	}
	FString Text;
	if (Total == 0)
	{
		Text = FString::Printf(TEXT("No files matching \"%s\" found in %s scope."), *Pattern, *Scope);
	}
	else if (Total > Limit)
	{
		Text = FString::Printf(TEXT("Found %d files matching \"%s\" in %s (showing first %d):\n\n"), Total, *Pattern, *Scope, Limit);
	}
	else
	{
		Text = FString::Printf(TEXT("Found %d files matching \"%s\" in %s:\n\n"), Total, *Pattern, *Scope);
	}
	// Files in the plugins scope are shown relative to the engine folder, those of the project's
	// own plugins included.
	const FString RelativeTo = Scope.Equals(TEXT("project"), ESearchCase::IgnoreCase) ? FPaths::ProjectDir() : FPaths::EngineDir();
	for (const FString& File : Files)
	{
		FString Relative = File;
		// Works in place. When no relative path exists, as between two drives, it leaves the text
		// alone and the full path is listed.
		FPaths::MakePathRelativeTo(Relative, *RelativeTo);
		const int64 Size = IFileManager::Get().FileSize(*File);
		// FileSize gives a negative number when the file cannot be found, for instance because it
		// went away since the search; the name is then listed without a size.
		Text += Size >= 0 ? FString::Printf(TEXT("%s (%lld bytes)\n"), *Relative, Size) : Relative + TEXT("\n");
	}
	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetStringField(TEXT("result"), Text);
	Data->SetNumberField(TEXT("count"), Files.Num());
	Data->SetNumberField(TEXT("total"), Total);
	SendSuccess(OnComplete, Data);
}

// Reads the end of the session's log file, filters it line by line by level, category and pattern,
// and returns a window of the matches. The filters run before the window is cut, so "lines" counts
// matches and not lines of the file.
bool FOrlixAIModule::HandleReadLogs(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	TSharedPtr<FJsonObject> Args = ParseRequestBody(Request);
	if (!Args.IsValid())
	{
		// Unlike the other handlers this one takes a missing or unreadable body as a request
		// without arguments, since each argument has a default.
		Args = MakeShared<FJsonObject>();
	}
	// The JSON type is tested as well, so a pattern sent as a number or null counts as not given.
	// The same holds for the category below.
	const TSharedPtr<FJsonValue> PatternValue = Args->TryGetField(TEXT("pattern"));
	const FString Pattern = PatternValue.IsValid() && PatternValue->Type == EJson::String ? PatternValue->AsString() : FString();
	const TSharedPtr<FJsonValue> CategoryValue = Args->TryGetField(TEXT("category"));
	const FString Category = CategoryValue.IsValid() && CategoryValue->Type == EJson::String ? CategoryValue->AsString() : FString();
	FString Level = TEXT("warning");
	Args->TryGetStringField(TEXT("level"), Level);
	Level.ToLowerInline();
	const int32 MaxLines = FMath::Clamp(AssetToolsIntArg(*Args, TEXT("lines"), 100), 1, 500);
	bool bTail = true;
	Args->TryGetBoolField(TEXT("tail"), bTail);

	// Log lines can still wait in a buffer. Flushing first puts the newest ones into the file, and
	// those are often the ones asked for.
	if (GLog)
	{
		GLog->Flush();
	}
	const FString LogPath = FPaths::ConvertRelativePathToFull(FPlatformOutputDevices::GetAbsoluteLogFilename());
	const TUniquePtr<FArchive> Reader(IFileManager::Get().CreateFileReader(*LogPath));
	if (!Reader)
	{
		SendError(OnComplete, TEXT("LOG_NOT_FOUND"), FString::Printf(TEXT("Could not open the session log: %s"), *LogPath));
		return true;
	}
	constexpr int64 MaxScanBytes = 4 * 1024 * 1024;
	const int64 Size = Reader->TotalSize();
	// A log of 10 MB is read from byte 6 MB on, a log of up to 4 MB from its start. Reading the
	// end keeps the newest lines.
	const int64 ScanStart = Size > MaxScanBytes ? Size - MaxScanBytes : 0;
	TArray<uint8> Bytes;
	// The extra byte stays zero and ends the text for the conversion below, which expects a
	// terminated string. At most 4 MB and one byte are needed, so the cast to int32 loses nothing.
	Bytes.SetNumZeroed(static_cast<int32>(Size - ScanStart) + 1);
	Reader->Seek(ScanStart);
	Reader->Serialize(Bytes.GetData(), Size - ScanStart);
	Reader->Close();
	// The buffer behind UTF8_TO_TCHAR lives only until the end of this statement, so its text is
	// copied into an FString at once.
	const FString Text = UTF8_TO_TCHAR(reinterpret_cast<const ANSICHAR*>(Bytes.GetData()));

	TArray<FString> Lines;
	// Empty lines are kept. If they were dropped here, a scan starting exactly at a line break
	// would lose its empty first piece, and the removal below would take a whole line instead.
	Text.ParseIntoArray(Lines, TEXT("\n"), false);
	if (ScanStart > 0 && !Lines.IsEmpty())
	{
		// The scan may begin inside a line.
		Lines.RemoveAt(0);
	}
	// Compiled once for all lines. With an empty Pattern it is built but not used, as the loop
	// skips the matcher.
	const FRegexPattern Regex(Pattern);
	TArray<FString> Matched;
	for (FString& Line : Lines)
	{
		// Splitting at "\n" leaves the "\r" of Windows line ends. It goes before the empty test,
		// so that a bare "\r" counts as an empty line, and it stays out of the reply.
		Line.RemoveFromEnd(TEXT("\r"));
		if (Line.IsEmpty())
		{
			continue;
		}
		const bool bError = Line.Contains(TEXT("Error:"), ESearchCase::IgnoreCase);
		// "error" passes error lines only, "warning" passes both errors and warnings, and any
		// other level passes every line. The level is read from the text "Error:" or "Warning:"
		// anywhere in the line, so a continuation line of a long message, which has no such mark,
		// passes only without a level filter.
		const bool bLevelPasses = Level == TEXT("error") ? bError : (Level == TEXT("warning") ? bError || Line.Contains(TEXT("Warning:"), ESearchCase::IgnoreCase) : true);
		if (!bLevelPasses || (!Category.IsEmpty() && !Line.Contains(Category, ESearchCase::IgnoreCase)))
		{
			continue;
		}
		if (!Pattern.IsEmpty())
		{
			// FindNext looks for a match anywhere in the line; the pattern need not cover the
			// whole of it.
			FRegexMatcher Matcher(Regex, Line);
			if (!Matcher.FindNext())
			{
				continue;
			}
		}
		// Moving empties the entry in Lines, which is not read again.
		Matched.Add(MoveTemp(Line));
	}
	const int32 Returned = FMath::Min(MaxLines, Matched.Num());
	// With 250 matches and 100 lines wanted, tail starts at 150 and returns 150 to 249; without
	// tail it returns 0 to 99. Both keep the order of the log, oldest first.
	const int32 First = bTail ? Matched.Num() - Returned : 0;
	TArray<TSharedPtr<FJsonValue>> Items;
	for (int32 Index = First; Index < First + Returned; ++Index)
	{
		Items.Add(MakeShared<FJsonValueString>(Matched[Index]));
	}
	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetArrayField(TEXT("lines"), Items);
	Data->SetNumberField(TEXT("matched"), Matched.Num());
	Data->SetNumberField(TEXT("returned"), Returned);
	// True for either reason: the start of the log was not scanned, or more lines matched than are
	// returned. "matched" therefore counts the scanned part only.
	Data->SetBoolField(TEXT("truncated"), ScanStart > 0 || Returned < Matched.Num());
	Data->SetStringField(TEXT("log_path"), LogPath);
	Data->SetStringField(TEXT("level"), Level);
	if (ScanStart > 0)
	{
		Data->SetStringField(TEXT("note"), FString::Printf(TEXT("Scanned the last %lldMB of the log (it is larger); pre-that history not included."), MaxScanBytes / (1024 * 1024)));
	}
	SendSuccess(OnComplete, Data);
	return true;
}

namespace
{
	// Used only in the message for an unknown action. HandleManageAsset compares with its own
	// literals, so a new action has to be added in both places.
	const TCHAR* const AssetToolsActionNames = TEXT("duplicate, rename, move, delete, save");

	/** The object at the end of a chain of redirectors (Object itself when it is none); null for a chain that ends nowhere or circles. */
	UObject* AssetToolsFollowRedirectors(UObject* Object)
	{
		TSet<const UObject*> Visited;
		// The cast gives null both for a real asset and for a null Object, so either ends the loop
		// and is returned as it stands. A redirector without a destination therefore gives null.
		while (const UObjectRedirector* Redirector = Cast<UObjectRedirector>(Object))
		{
			bool bAlreadyVisited = false;
			Visited.Add(Redirector, &bAlreadyVisited);
			// Two redirectors that point at each other would keep the loop running for ever;
			// meeting one a second time proves the circle.
			if (bAlreadyVisited)
			{
				return nullptr;
			}
			Object = Redirector->DestinationObject;
		}
		return Object;
	}

	/**
	 * What holds a package name (any letter case): the object path of its asset as the registry spells it, or the
	 * package's file when only the file is known.
	 */
	FString AssetToolsHolderOf(const FString& PackageName)
	{
		TArray<FAssetData> Existing;
		// The flags include assets that exist only in memory, so a name taken by an unsaved asset
		// is found as well. FName ignores letter case, which is why any spelling works.
		FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get().GetAssetsByPackageName(FName(*PackageName), Existing, false, true);
		FString Filename;
		// The registry's answer comes first, then the file on disk. When neither knows the
		// package, its name is given back, so the message that uses this always has something to
		// show.
		return !Existing.IsEmpty() ? Existing[0].GetObjectPathString()
			: FPackageName::DoesPackageExist(PackageName, &Filename) ? Filename
																		: PackageName;
	}

	/**
	 * The Blueprint behind a class it generated ("BP_X.BP_X_C" or its skeleton class), else Object itself. Such a
	 * class has an object path of its own but is part of its Blueprint: moved or copied alone, it would leave the
	 * Blueprint behind in a package whose file the move takes away.
	 */
	UObject* AssetToolsBlueprintOfGeneratedClass(UObject* Object)
	{
		const UClass* Class = Cast<UClass>(Object);
		// ClassGeneratedBy is null for a native class, so such a class is returned itself. A null
		// Object also passes through unchanged, which lets HandleManageAsset make its null test
		// once, after this call.
		UObject* GeneratedBy = Class ? Class->ClassGeneratedBy : nullptr;
		return GeneratedBy ? GeneratedBy : Object;
	}

	/**
	 * Replies to a folder and name that no new or moved asset may take (OrlixAINewAssetLocation::CheckPlace). True
	 * when it replied; otherwise OutFolder is the folder as the project spells it, where the asset goes.
	 */
	bool AssetToolsRefuseLocation(const FString& Folder, const FString& Name, const FString& OutOfScopeMessage, const TCHAR* OutOfScopeSuggestion,
		const FHttpResultCallback& OnComplete, FString& OutFolder)
	{
		const OrlixAINewAssetLocation::FRefusal Refusal = OrlixAINewAssetLocation::CheckPlace(Folder, Name, OutOfScopeMessage, OutOfScopeSuggestion, OutFolder);
		if (Refusal.IsSet())
		{
			// The error has gone out when this returns true, so the caller must return at once;
			// going on would send a second reply.
			FOrlixAIModule::SendError(OnComplete, Refusal.ErrorCode, Refusal.Message, {Refusal.Suggestion});
		}
		return Refusal.IsSet();
	}

	/**
	 * The loaded "/Game" packages other than Package whose objects refer to anything in it (an unsaved material
	 * instance to its parent, a Blueprint to its parent's class), by name: the references the asset registry
	 * cannot know yet, which the editor's delete counts all the same.
	 */
	TArray<FString> AssetToolsLoadedReferencers(const UPackage* Package)
	{
		// Nested objects are included, because a reference may point at a part of the asset, such
		// as a generated class, and not at the asset itself.
		TArray<UObject*> Contents;
		GetObjectsWithOuter(Package, Contents, true);
		TArray<FString> Names;
		for (const UObject* Referencer : FReferencerFinder::GetAllReferencers(Contents, nullptr))
		{
			const UPackage* Other = Referencer->GetOutermost();
			const FString Name = Other->GetName();
			// References within the package do not count, nor do those from transient packages or
			// from outside "/Game". Many objects of one package can refer to the asset, so each
			// name is added once.
			if (Other != Package && !Other->HasAnyFlags(RF_Transient) && Name.StartsWith(TEXT("/Game/"), ESearchCase::IgnoreCase) && !Names.Contains(Name))
			{
				Names.Add(Name);
			}
		}
		return Names;
	}

	/** Replies when the file of an existing asset's package lies outside the project (through a link); true when it replied. */
	bool AssetToolsRefuseFileOutsideProject(const UPackage* Package, const FHttpResultCallback& OnComplete)
	{
		// Rename, delete and save call this before they touch the existing file. Duplicate does
		// not need it: it leaves the source's file alone, and its target goes through
		// AssetToolsRefuseLocation.
		if (OrlixAINewAssetLocation::IsFileInsideProject(GetPackageSaveFilename(Package)))
		{
			return false;
		}
		FOrlixAIModule::SendError(OnComplete, OrlixAIErrorCodes::OutOfScope, OrlixAINewAssetLocation::OutsideProjectMessage(Package->GetName()),
			{TEXT("Only files inside the project are written by this tool")});
		return true;
	}

	/**
	 * True when a deleted asset's file is gone. The editor's delete does not say why a file stayed, so the file is
	 * removed here once more to learn it: false, with the system's reason, when it stays.
	 */
	bool AssetToolsRemoveLeftFile(const FString& File, FString& OutReason)
	{
		// A file that is already gone counts as success without another attempt. The flags do not
		// demand that the file exists, do not force a read-only file, and keep the attempt out of
		// the log.
		if (!FPaths::FileExists(File) || IFileManager::Get().Delete(*File, false, false, true))
		{
			return true;
		}
		TCHAR Reason[256];
		// Code 0 asks for the last system error, so this must follow the failed delete directly;
		// another system call in between could replace the reason. OutReason is set only on this
		// path.
		OutReason = FPlatformMisc::GetSystemErrorMessage(Reason, UE_ARRAY_COUNT(Reason), 0);
		return false;
	}
}

// Checks the place, then that the name is free, then the kind, and only then calls the kind's
// function, so a refused request creates nothing.
bool FOrlixAIModule::HandleCreateAsset(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	const TSharedPtr<FJsonObject> Args = ParseRequestBody(Request);
	if (!Args.IsValid())
	{
		SendError(OnComplete, TEXT("INVALID_JSON"), TEXT("Could not parse request body"));
		return true;
	}
	const FString AssetType = AssetToolsStringArg(*Args, TEXT("asset_type"));
	const FString Name = AssetToolsStringArg(*Args, TEXT("name"));
	const FString Path = AssetToolsStringArg(*Args, TEXT("path"));
	FString Folder;
	if (AssetToolsRefuseLocation(Path, Name, FString::Printf(TEXT("path must be inside /Game/ (got '%s')"), *Path),
			TEXT("New assets can only be created under /Game/"), OnComplete, Folder))
	{
		return true;
	}
	// The request holds Args by reference. It is valid only while this function runs, so a kind
	// must not keep it beyond its call. Folder is the one spelled by AssetToolsRefuseLocation, not
	// the path as sent.
	const FAssetCreateRequest CreateRequest{*Args, AssetType, Name, Folder, OrlixAINewAssetLocation::MakePackageName(Folder, Name)};

	if (OrlixAINewAssetLocation::IsPackageTaken(CreateRequest.PackageName))
	{
		SendError(OnComplete, OrlixAIErrorCodes::AssetAlreadyExists, FString::Printf(TEXT("Asset already exists at '%s'"), *CreateRequest.PackageName),
			{TEXT("Use a different name or path"), TEXT("Use search_assets to check what exists at this location")});
		return true;
	}

	// The first entry whose name matches wins, whatever the letter case. Kind points into the
	// table and is null when no name fits.
	const AssetCreateKinds::FKind* Kind = AssetCreateKinds::GetKinds().FindByPredicate(
		[&AssetType](const AssetCreateKinds::FKind& Candidate) { return AssetType.Equals(Candidate.Name, ESearchCase::IgnoreCase); });
	if (!Kind)
	{
		SendError(OnComplete, TEXT("INVALID_ASSET_TYPE"), FString::Printf(TEXT("Unknown asset_type '%s'"), *AssetType),
			{TEXT("asset_type must be one of: ") + AssetCreateKinds::JoinKindNames()});
		return true;
	}
	const FAssetCreateResult Result = Kind->Create(CreateRequest);
	// Valid Data is the one sign of success here. A kind that returns neither Data nor an error
	// would be reported as an error with empty texts.
	if (Result.Data.IsValid())
	{
		SendSuccess(OnComplete, Result.Data);
	}
	else
	{
		SendError(OnComplete, Result.ErrorCode, Result.Message, Result.Suggestions);
	}
	return true;
}

// Checks the paths, finds the asset, and hands it to the method for the action. Nothing is loaded
// until both paths have passed, and the action's name is tested last, so an unknown action on a
// missing asset is reported as a missing asset.
bool FOrlixAIModule::HandleManageAsset(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	const TSharedPtr<FJsonObject> Args = ParseRequestBody(Request);
	if (!Args.IsValid())
	{
		SendError(OnComplete, TEXT("INVALID_JSON"), TEXT("Could not parse request body"));
		return true;
	}
	const FString Action = AssetToolsStringArg(*Args, TEXT("action"));
	const FString AssetPath = AssetToolsStringArg(*Args, TEXT("asset_path"));
	const FString NewName = AssetToolsStringArg(*Args, TEXT("new_name"));
	const FString NewPath = AssetToolsStringArg(*Args, TEXT("new_path"));
	if (!AssetPath.StartsWith(TEXT("/Game/"), ESearchCase::IgnoreCase) || OrlixAINewAssetLocation::HasUnsafeSegment(AssetPath))
	{
		SendError(OnComplete, OrlixAIErrorCodes::OutOfScope, FString::Printf(TEXT("Only /Game/ assets can be managed (got '%s')"), *AssetPath),
			{TEXT("Engine, plugin, and script content is read-only via this tool")});
		return true;
	}
	// An empty new_path is allowed: duplicate and rename then use the folder the asset is in.
	if (!NewPath.IsEmpty() && (!NewPath.StartsWith(TEXT("/Game/"), ESearchCase::IgnoreCase) || !OrlixAINewAssetLocation::IsGameFolder(NewPath)))
	{
		SendError(OnComplete, OrlixAIErrorCodes::OutOfScope, FString::Printf(TEXT("new_path must stay inside /Game/ (got '%s')"), *NewPath),
			{TEXT("Pick a destination under /Game/")});
		return true;
	}

	// An asset is a package's top-level object: a subobject (after ':') is none, and saving, moving or deleting it
	// would act on the whole asset that holds it.
	if (AssetPath.Contains(TEXT(":"), ESearchCase::CaseSensitive))
	{
		SendError(OnComplete, OrlixAIErrorCodes::AssetNotFound, FString::Printf(TEXT("'%s' names a subobject, not an asset"), *AssetPath),
			{TEXT("Give the asset's own path: /Game/Folder/Asset or /Game/Folder/Asset.Asset")});
		return true;
	}
	const FString PackageName = FPackageName::ObjectPathToPackageName(AssetPath);
	IAssetRegistry& Registry = FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get();
	// A package name alone stands for the package's main asset; a package whose asset has another name is asked of
	// the registry, which knows the assets made in this session as well as those on disk. An object path names its
	// object and nothing else.
	UObject* Asset = StaticLoadObject(UObject::StaticClass(), nullptr, *AssetPath, nullptr, LOAD_NoWarn | LOAD_Quiet);
	// The two are equal only when AssetPath has no ".Object" part. "/Game/F/A.Wrong" therefore
	// stays not found, even when the package "/Game/F/A" exists.
	if (!Asset && PackageName.Equals(AssetPath, ESearchCase::CaseSensitive))
	{
		TArray<FAssetData> PackageAssets;
		Registry.GetAssetsByPackageName(FName(*PackageName), PackageAssets, false, true);
		Asset = PackageAssets.IsEmpty() ? nullptr : PackageAssets[0].GetAsset();
	}
	// A path a rename left behind holds a redirector; the asset it leads to is the one to act on, and for a class a
	// Blueprint generated that is the Blueprint.
	Asset = AssetToolsBlueprintOfGeneratedClass(AssetToolsFollowRedirectors(Asset));
	// Covers a path that loads nothing as well as a redirector that leads nowhere, since both
	// helpers hand on null.
	if (!Asset)
	{
		SendError(OnComplete, TEXT("ASSET_NOT_FOUND"), FString::Printf(TEXT("Asset not found: '%s'"), *AssetPath),
			{TEXT("Use search_assets to find the correct asset path")});
		return true;
	}

	// From here the called method owns the reply and sends exactly one, be it success or error.
	if (Action.Equals(TEXT("duplicate"), ESearchCase::IgnoreCase))
	{
		ManageAssetDuplicate(Asset, AssetPath, NewName, NewPath, OnComplete);
	}
	else if (Action.Equals(TEXT("rename"), ESearchCase::IgnoreCase) || Action.Equals(TEXT("move"), ESearchCase::IgnoreCase))
	{
		ManageAssetRename(Asset, Action, AssetPath, NewName, NewPath, OnComplete);
	}
	else if (Action.Equals(TEXT("delete"), ESearchCase::IgnoreCase))
	{
		// The package name is taken from the asset found, not from AssetPath: after following a
		// redirector the two can differ, and the referencers and file to look at are those of the
		// real asset.
		ManageAssetDelete(Asset, AssetPath, Asset->GetOutermost()->GetName(), OnComplete);
	}
	else if (Action.Equals(TEXT("save"), ESearchCase::IgnoreCase))
	{
		ManageAssetSave(Asset, AssetPath, OnComplete);
	}
	else
	{
		SendError(OnComplete, OrlixAIErrorCodes::UnknownAction, FString::Printf(TEXT("Unknown action '%s'"), *Action),
			{FString(TEXT("action must be one of: ")) + AssetToolsActionNames});
	}
	return true;
}

void FOrlixAIModule::ManageAssetDuplicate(UObject* Asset, const FString& AssetPath, const FString& NewName, const FString& NewPath,
	const FHttpResultCallback& OnComplete)
{
	// Without new_path the copy goes beside its source: "/Game/F/A.A" gives "/Game/F". There is no
	// such default for the name; new_name is passed on as sent.
	const FString GivenFolder = OrlixAINewAssetLocation::TrimTrailingSlash(NewPath.IsEmpty() ? FPackageName::GetLongPackagePath(Asset->GetPathName()) : NewPath);
	FString Folder;
	if (AssetToolsRefuseLocation(GivenFolder, NewName, FString::Printf(TEXT("new_path must stay inside /Game/ (got '%s')"), *GivenFolder),
			TEXT("Pick a destination under /Game/"), OnComplete, Folder))
	{
		return;
	}
	const FString CopyPackageName = OrlixAINewAssetLocation::MakePackageName(Folder, NewName);
	// Tested before the asset tools are called, so that an occupied name leaves everything as it
	// was.
	if (OrlixAINewAssetLocation::IsPackageTaken(CopyPackageName))
	{
		SendError(OnComplete, OrlixAIErrorCodes::AssetAlreadyExists, FString::Printf(TEXT("Asset already exists at '%s'; nothing was duplicated"), *CopyPackageName),
			{TEXT("Use a different new_name or new_path"), TEXT("Use search_assets to check what exists at this location")});
		return;
	}
	UObject* Copy = nullptr;
	{
		// The block ends the transaction before the reply is sent, which makes the copy one undo
		// step of its own. The copy is not saved here; that takes the "save" action.
		const FScopedTransaction Transaction(FText::FromString(TEXT("Orlix: Duplicate Asset")));
		Copy = FAssetToolsModule::GetModule().Get().DuplicateAsset(NewName, Folder, Asset);
	}
	if (!Copy)
	{
		SendError(OnComplete, TEXT("DUPLICATE_FAILED"), TEXT("Failed to duplicate asset"), {TEXT("Check the output log for details")});
		return;
	}
	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetStringField(TEXT("action"), TEXT("duplicate"));
	Data->SetStringField(TEXT("source"), AssetPath);
	// This is the full object path, such as "/Game/F/B.B", while a rename reports the package name
	// alone. HandleManageAsset accepts both forms as asset_path.
	Data->SetStringField(TEXT("result_path"), Copy->GetPathName());
	Data->SetStringField(TEXT("message"), FString::Printf(TEXT("Duplicated '%s' to '%s'"), *AssetPath, *Copy->GetPathName()));
	SendSuccess(OnComplete, Data);
}

// Serves both "rename" and "move": either may change the name, the folder or both, and whichever
// is not given stays as it is. The action decides only the wording of the messages and the undo
// step.
void FOrlixAIModule::ManageAssetRename(UObject* Asset, const FString& Action, const FString& AssetPath, const FString& NewName, const FString& NewPath,
	const FHttpResultCallback& OnComplete)
{
	const FString Name = NewName.IsEmpty() ? Asset->GetName() : NewName;
	const FString GivenFolder =
		OrlixAINewAssetLocation::TrimTrailingSlash(NewPath.IsEmpty() ? FPackageName::GetLongPackagePath(Asset->GetOutermost()->GetName()) : NewPath);
	FString Folder;
	if (AssetToolsRefuseLocation(GivenFolder, Name, FString::Printf(TEXT("new_path must stay inside /Game/ (got '%s')"), *GivenFolder),
			TEXT("Pick a destination under /Game/"), OnComplete, Folder))
	{
		return;
	}
	UPackage* OldPackage = Asset->GetOutermost();
	// The present file is tested apart from the new place, since a rename touches both.
	if (AssetToolsRefuseFileOutsideProject(OldPackage, OnComplete))
	{
		return;
	}
	// Letter case alone makes no new name: the asset's own package, like any other that differs only so, is taken.
	const FString NewPackageName = OrlixAINewAssetLocation::MakePackageName(Folder, Name);
	// Both names are compared, because an asset may be called differently from its package:
	// renaming "/Game/F/P.A" to "P" keeps the package name and is still a change. A request that
	// changes nothing skips the test below, which the asset's own package might otherwise fail.
	const bool bUnchanged = NewPackageName.Equals(OldPackage->GetName(), ESearchCase::CaseSensitive) && Name.Equals(Asset->GetName(), ESearchCase::CaseSensitive);
	const bool bRename = Action.Equals(TEXT("rename"), ESearchCase::IgnoreCase);
	if (!bUnchanged && OrlixAINewAssetLocation::IsPackageTakenFor(NewPackageName, Asset))
	{
		SendError(OnComplete, OrlixAIErrorCodes::AssetAlreadyExists,
			FString::Printf(TEXT("'%s' is taken by '%s'; nothing was %s"), *NewPackageName, *AssetToolsHolderOf(NewPackageName), bRename ? TEXT("renamed") : TEXT("moved")),
			{TEXT("Use a different new_name or new_path"), TEXT("Use search_assets to check what exists at this location")});
		return;
	}
	const FScopedTransaction Transaction(FText::FromString(bRename ? TEXT("Orlix: Rename Asset") : TEXT("Orlix: Move Asset")));
	// Folder and name are passed apart, as FAssetRenameData expects. On failure the message names
	// the file that could not be written, built from the new package name and the old file's
	// extension, so a level is shown with its map extension.
	if (!FAssetToolsModule::GetModule().Get().RenameAssets({FAssetRenameData(Asset, Folder, Name)}))
	{
		// The asset tools write the new file before they touch the old one, and change nothing when that fails.
		SendError(OnComplete, TEXT("RENAME_FAILED"),
			FString::Printf(TEXT("Failed to %s asset: '%s' could not be written, so nothing was changed"), *Action,
				*FPackageName::LongPackageNameToFilename(NewPackageName, FPaths::GetExtension(GetPackageSaveFilename(OldPackage), true))),
			{TEXT("Check that the folder is writable and the disk has room")});
		return;
	}
	// The package the asset now lives in, read back rather than assumed.
	const FString ResultPath = Asset->GetOutermost()->GetName();
	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetStringField(TEXT("action"), Action);
	Data->SetStringField(TEXT("source"), AssetPath);
	Data->SetStringField(TEXT("result_path"), ResultPath);
	Data->SetStringField(TEXT("message"), FString::Printf(TEXT("%s '%s' to '%s'"), bRename ? TEXT("Renamed") : TEXT("Moved"), *AssetPath, *ResultPath));
	SendSuccess(OnComplete, Data);
}

// Refuses while anything in the project refers to the asset, then deletes it without a dialog and
// checks that its file has gone. The referencers are gathered from two sources: the registry for
// what is saved, and the loaded objects for what is not.
void FOrlixAIModule::ManageAssetDelete(UObject* Asset, const FString& AssetPath, const FString& PackageName, const FHttpResultCallback& OnComplete)
{
	if (AssetToolsRefuseFileOutsideProject(Asset->GetOutermost(), OnComplete))
	{
		return;
	}
	IAssetRegistry& Registry = FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get();
	TArray<FName> AllReferencers;
	Registry.GetReferencers(FName(*PackageName), AllReferencers, UE::AssetRegistry::EDependencyCategory::Package);
	TArray<FString> Referencers;
	for (const FName& Referencer : AllReferencers)
	{
		const FString Text = Referencer.ToString();
		// Only referencers in the project stand in the way, and the package itself does not count
		// as its own referencer.
		if (Text.StartsWith(TEXT("/Game"), ESearchCase::IgnoreCase) && !Text.Equals(PackageName, ESearchCase::IgnoreCase))
		{
			Referencers.Add(Text);
		}
	}
	for (const FString& Loaded : AssetToolsLoadedReferencers(Asset->GetOutermost()))
	{
		// A package that is both saved and loaded shows up in both sources; this keeps it from
		// being counted and listed twice.
		if (!Referencers.Contains(Loaded))
		{
			Referencers.Add(Loaded);
		}
	}
	// Refused before the transaction opens, so the attempt leaves no undo step behind.
	if (!Referencers.IsEmpty())
	{
		SendError(OnComplete, TEXT("HAS_REFERENCERS"), FString::Printf(TEXT("Cannot delete '%s': %d asset(s) reference it. Referencers: %s"), *AssetPath,
			Referencers.Num(), *FString::Join(Referencers, TEXT(", "))),
			{TEXT("Use get_references to understand the full dependency graph"), TEXT("Remove references before deleting")});
		return;
	}
	const FScopedTransaction Transaction(FText::FromString(TEXT("Orlix: Delete Asset")));
	TArray<FAssetData> ToDelete;
	const FAssetData Record = Registry.GetAssetByObjectPath(FSoftObjectPath(Asset->GetPathName()), false, true);
	// Normally the record of exactly this object is deleted, whether it is saved or only in
	// memory. Without one, the assets that the registry knows on disk for the package take its
	// place. If that finds none either, nothing is deleted and the reply is the error below.
	if (Record.IsValid())
	{
		ToDelete.Add(Record);
	}
	else
	{
		Registry.GetAssetsByPackageName(FName(*PackageName), ToDelete, true, true);
	}
	FString PackageFile;
	// Must be asked before the delete, because afterwards a missing file would not show whether
	// there had been one. An asset that was never saved has no file, and the check after the
	// delete is then skipped.
	const bool bHadFile = FPackageName::DoesPackageExist(PackageName, &PackageFile);
	// The false turns off the confirmation dialog, which would hold up the request until someone
	// at the editor answered it.
	const int32 Deleted = ObjectTools::DeleteAssets(ToDelete, false);
	if (Deleted == 0)
	{
		SendError(OnComplete, OrlixAIErrorCodes::DeleteFailed, FString::Printf(TEXT("Failed to delete '%s'"), *AssetPath), {TEXT("Check the output log for details")});
		return;
	}
	// The editor's delete counts the assets taken out of memory and does not report whether their file went.
	FString FileError;
	// A file that stayed is an error even though the asset left memory, since the asset would be
	// back at the next start.
	if (bHadFile && !AssetToolsRemoveLeftFile(PackageFile, FileError))
	{
		SendError(OnComplete, OrlixAIErrorCodes::DeleteFailed,
			FString::Printf(TEXT("'%s' left the editor, but its file '%s' could not be deleted: %s. The file is unchanged and the asset comes back when the editor starts again"),
				*AssetPath, *PackageFile, *FileError),
			{TEXT("Make the file's folder writable, then delete the asset again after a restart, or delete the file by hand")});
		return;
	}
	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetStringField(TEXT("action"), TEXT("delete"));
	Data->SetStringField(TEXT("asset_path"), AssetPath);
	Data->SetNumberField(TEXT("deleted_count"), Deleted);
	Data->SetStringField(TEXT("message"), FString::Printf(TEXT("Deleted '%s'"), *AssetPath));
	SendSuccess(OnComplete, Data);
}

// Saves the whole package that holds the asset, not the one object. It opens no transaction,
// unlike the other actions, as writing a file is nothing the editor can undo.
void FOrlixAIModule::ManageAssetSave(UObject* Asset, const FString& AssetPath, const FHttpResultCallback& OnComplete)
{
	UPackage* Package = Asset->GetOutermost();
	if (!Package)
	{
		SendError(OnComplete, OrlixAIErrorCodes::SaveFailed, TEXT("Could not get package for asset"));
		return;
	}
	// Tested before writing, since a package under "/Game" can have its file in a folder linked
	// from elsewhere.
	if (AssetToolsRefuseFileOutsideProject(Package, OnComplete))
	{
		return;
	}
	// A level's package goes to its map file, never to a stray asset file beside it.
	const FString Filename = GetPackageSaveFilename(Package);
	// SaveError lives only inside this if statement; its text is put into the reply, so the caller
	// learns the reason and not just that the save failed.
	if (FString SaveError; !SaveAssetPackage(Asset, SaveError))
	{
		SendError(OnComplete, OrlixAIErrorCodes::SaveFailed, FString::Printf(TEXT("Failed to save '%s': %s"), *AssetPath, *SaveError),
			{TEXT("The file may be read-only or locked by source control")});
		return;
	}
	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetStringField(TEXT("action"), TEXT("save"));
	Data->SetStringField(TEXT("asset_path"), AssetPath);
	// The name worked out before the save, which shows the caller whether an asset file or a map
	// file was written.
	Data->SetStringField(TEXT("file_path"), Filename);
	Data->SetStringField(TEXT("message"), FString::Printf(TEXT("Saved '%s' to disk"), *AssetPath));
	SendSuccess(OnComplete, Data);
}
