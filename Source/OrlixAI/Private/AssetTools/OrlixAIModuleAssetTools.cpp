// The asset, reference, source and log tools: the asset query, search_assets, get_references, read_source and read_logs.

#include "OrlixAIModule.h"

#include "AssetRegistry/ARFilter.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "AssetTools/OrlixAIReadSourceHelpers.h"
#include "CoreGlobals.h"
#include "Dom/JsonObject.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformOutputDevices.h"
#include "Internationalization/Regex.h"
#include "Misc/FileHelper.h"
#include "Misc/OutputDevice.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIUtils.h"

namespace
{
	/** The friendly class names a search may filter by, case ignored, with the class each means. */
	const TMap<FString, FTopLevelAssetPath>& GetAssetClassMap()
	{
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
		double Number = 0.0;
		return Args.TryGetNumberField(Name, Number) ? OrlixAIUtils::SaturateToInt32(Number) : Default;
	}

	int32 AssetToolsReadLimit(const FJsonObject& Args, int32 DefaultLimit)
	{
		return AssetToolsIntArg(Args, TEXT("limit"), DefaultLimit);
	}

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
		constexpr int32 MaxLevels = 10;
		TArray<FName> Found;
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
					Registry.GetDependencies(Package, Links, UE::AssetRegistry::EDependencyCategory::Package);
				}
				else
				{
					Registry.GetReferencers(Package, Links, UE::AssetRegistry::EDependencyCategory::Package);
				}
				for (const FName Link : Links)
				{
					bool bAlreadyVisited = false;
					Visited.Add(Link, &bAlreadyVisited);
					if (bAlreadyVisited)
					{
						continue;
					}
					const FString LinkName = Link.ToString();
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
			Frontier = MoveTemp(NextFrontier);
		}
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

void FOrlixAIModule::QueryAssets(const FString& Query, const FString& ClassFilter, int32 MaxResults, TArray<FAssetData>& OutAssets)
{
	OutAssets.Reset();
	IAssetRegistry& Registry = FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get();

	FARFilter Filter;
	Filter.bRecursivePaths = true;
	Filter.bRecursiveClasses = true;
	if (!ClassFilter.IsEmpty())
	{
		const FTopLevelAssetPath* ClassPath = GetAssetClassMap().Find(ClassFilter);
		if (!ClassPath)
		{
			return;
		}
		// The class across every mounted root; the "/Game" test below keeps the project's own.
		Filter.ClassPaths.Add(*ClassPath);
	}
	else
	{
		Filter.PackagePaths.Add(TEXT("/Game"));
	}
	if (Registry.IsLoadingAssets())
	{
		Registry.WaitForCompletion();
	}

	TArray<FAssetData> Assets;
	Registry.GetAssets(Filter, Assets, true);
	for (FAssetData& Asset : Assets)
	{
		if (Asset.PackageName.ToString().StartsWith(TEXT("/Game"), ESearchCase::IgnoreCase)
			&& (Query.IsEmpty() || Asset.AssetName.ToString().Contains(Query, ESearchCase::IgnoreCase)))
		{
			OutAssets.Add(MoveTemp(Asset));
		}
	}
	OutAssets.Sort([](const FAssetData& A, const FAssetData& B) { return A.AssetName.LexicalLess(B.AssetName); });
	if (OutAssets.Num() > MaxResults)
	{
		OutAssets.SetNum(FMath::Max(MaxResults, 0));
	}
}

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
	Limit = Limit < 1 ? 50 : FMath::Min(Limit, 200);

	if (!ClassFilter.IsEmpty() && !GetAssetClassMap().Contains(ClassFilter))
	{
		SendError(OnComplete, TEXT("INVALID_CLASS_FILTER"), FString::Printf(TEXT("Unknown class_filter: '%s'"), *ClassFilter),
			{TEXT("Use: Blueprint, WidgetBlueprint, AnimBlueprint, UserDefinedStruct, UserDefinedEnum, DataTable, Material, Texture2D, StaticMesh, "
				  "SkeletalMesh, SoundWave, World, AnimSequence, AnimMontage, AnimComposite, BlendSpace, BlendSpace1D, AimOffsetBlendSpace, "
				  "AimOffsetBlendSpace1D, Skeleton")});
		return true;
	}

	TArray<FAssetData> Assets;
	QueryAssets(Query, ClassFilter, 10000, Assets);
	const FName ParentClassTag(TEXT("ParentClass"));
	Assets.RemoveAll([&](const FAssetData& Asset) {
		if (!PathPrefix.IsEmpty() && !Asset.PackagePath.ToString().StartsWith(PathPrefix, ESearchCase::IgnoreCase))
		{
			return true;
		}
		if (ParentClass.IsEmpty())
		{
			return false;
		}
		FString TagValue;
		if (!Asset.GetTagValue(ParentClassTag, TagValue))
		{
			return true;
		}
		const FString ShortName = AssetToolsParentClassShortName(TagValue);
		return ShortName.IsEmpty() || !ShortName.Contains(ParentClass, ESearchCase::IgnoreCase);
	});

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
	if (bTruncated)
	{
		Data->SetBoolField(TEXT("truncated"), true);
	}
	SendSuccess(OnComplete, Data);
	return true;
}

bool FOrlixAIModule::HandleGetReferences(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	const TSharedPtr<FJsonObject> Args = ParseRequestBody(Request);
	if (!Args.IsValid())
	{
		SendError(OnComplete, TEXT("INVALID_JSON"), TEXT("Could not parse request body"));
		return true;
	}
	const FString AssetPath = AssetToolsStringArg(*Args, TEXT("asset_path"));
	FString Direction = TEXT("referencers");
	Args->TryGetStringField(TEXT("direction"), Direction);
	bool bRecursive = false;
	Args->TryGetBoolField(TEXT("recursive"), bRecursive);
	bool bFilterEngine = true;
	Args->TryGetBoolField(TEXT("filter_engine"), bFilterEngine);
	const int32 Limit = FMath::Max(FMath::Min(AssetToolsReadLimit(*Args, 50), 200), 1);

	const FName RootPackage(*FPackageName::ObjectPathToPackageName(AssetPath));
	IAssetRegistry& Registry = FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get();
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
		TArray<FString> Roots;
		if (Scope.Equals(TEXT("project"), ESearchCase::IgnoreCase))
		{
			Roots.Add(ReadSourceHelpers::GetProjectSourceDir());
		}
		else if (Scope.Equals(TEXT("engine"), ESearchCase::IgnoreCase))
		{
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
			if (!IFileManager::Get().DirectoryExists(*Root))
			{
				continue;
			}
			TArray<FString> Files;
			IFileManager::Get().FindFilesRecursive(Files, *Root, *Pattern, true, false);
			for (const FString& File : Files)
			{
				if (ReadSourceHelpers::HasAllowedExtension(File) && !File.Contains(TEXT(".generated."), ESearchCase::IgnoreCase)
					&& ReadSourceHelpers::IsPathInAllowedScope(File))
				{
					Found.Add(File);
				}
			}
		}
		Found.Sort();
		return Found;
	}
}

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
	if (!ReadSourceHelpers::IsPathInAllowedScope(Resolved))
	{
		SendError(OnComplete, TEXT("ACCESS_DENIED"), TEXT("File is outside allowed source directories"));
		return true;
	}
	TArray<FString> Lines;
	if (!FFileHelper::LoadFileToStringArray(Lines, *Resolved))
	{
		SendError(OnComplete, TEXT("READ_FAILED"), FString::Printf(TEXT("Failed to read file: %s"), *Resolved));
		return true;
	}
	const int32 Limit = FMath::Clamp(AssetToolsReadLimit(*Args, 200), 1, 500);
	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	if (Mode.Equals(TEXT("raw"), ESearchCase::IgnoreCase))
	{
		const int32 Start = FMath::Max(FMath::Min(AssetToolsIntArg(*Args, TEXT("offset"), 0), FMath::Max(Lines.Num() - 1, 0)), 0);
		const int32 End = static_cast<int32>(FMath::Min<int64>(static_cast<int64>(Start) + Limit, Lines.Num()));
		FString Text = FString::Printf(TEXT("// %s (%d lines) \u2014 showing lines %d-%d\n\n"), *FPaths::GetCleanFilename(Resolved), Lines.Num(), Start + 1, End);
		for (int32 Index = Start; Index < End; ++Index)
		{
			Text += FString::Printf(TEXT("%d: %s\n"), Index + 1, *Lines[Index]);
		}
		Data->SetStringField(TEXT("result"), Text);
		Data->SetNumberField(TEXT("total_lines"), Lines.Num());
		Data->SetNumberField(TEXT("offset"), Start);
		Data->SetNumberField(TEXT("limit"), Limit);
		Data->SetBoolField(TEXT("truncated"), static_cast<int64>(Start) + Limit < Lines.Num());
		Data->SetStringField(TEXT("file_path"), Resolved);
		SendSuccess(OnComplete, Data);
		return true;
	}

	const FString Query = AssetToolsStringArg(*Args, TEXT("query"));
	TArray<ReadSourceHelpers::FOutlineEntry> Entries;
	ReadSourceHelpers::ExtractOutline(Lines, Entries, Query);
	const int32 Total = Entries.Num();
	if (Total > Limit)
	{
		Entries.SetNum(Limit);
	}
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

void FOrlixAIModule::ReadSourceFind(const FJsonObject& Args, const FString& Scope, const FHttpResultCallback& OnComplete)
{
	const FString Pattern = AssetToolsStringArg(Args, TEXT("pattern"));
	const FString Trimmed = Pattern.TrimStartAndEnd();
	if (Trimmed.IsEmpty() || Trimmed == TEXT("*") || Trimmed == TEXT("*.*") || Trimmed == TEXT("**"))
	{
		SendError(OnComplete, TEXT("PATTERN_TOO_BROAD"), TEXT("Pattern matches everything; narrow it to a specific name fragment or extension."),
			{TEXT("Try patterns like '*Component.h' or 'BP_*.cpp'")});
		return;
	}
	const int32 Cap = Scope.Equals(TEXT("engine"), ESearchCase::IgnoreCase) ? 20 : 50;
	const int32 Limit = FMath::Clamp(AssetToolsReadLimit(Args, Cap), 1, Cap);
	TArray<FString> Files = ReadSourceFindFiles(Pattern, Scope);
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
	const FString RelativeTo = Scope.Equals(TEXT("project"), ESearchCase::IgnoreCase) ? FPaths::ProjectDir() : FPaths::EngineDir();
	for (const FString& File : Files)
	{
		FString Relative = File;
		FPaths::MakePathRelativeTo(Relative, *RelativeTo);
		const int64 Size = IFileManager::Get().FileSize(*File);
		Text += Size >= 0 ? FString::Printf(TEXT("%s (%lld bytes)\n"), *Relative, Size) : Relative + TEXT("\n");
	}
	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetStringField(TEXT("result"), Text);
	Data->SetNumberField(TEXT("count"), Files.Num());
	Data->SetNumberField(TEXT("total"), Total);
	SendSuccess(OnComplete, Data);
}

bool FOrlixAIModule::HandleReadLogs(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	TSharedPtr<FJsonObject> Args = ParseRequestBody(Request);
	if (!Args.IsValid())
	{
		Args = MakeShared<FJsonObject>();
	}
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
	const int64 ScanStart = Size > MaxScanBytes ? Size - MaxScanBytes : 0;
	TArray<uint8> Bytes;
	Bytes.SetNumZeroed(static_cast<int32>(Size - ScanStart) + 1);
	Reader->Seek(ScanStart);
	Reader->Serialize(Bytes.GetData(), Size - ScanStart);
	Reader->Close();
	const FString Text = UTF8_TO_TCHAR(reinterpret_cast<const ANSICHAR*>(Bytes.GetData()));

	TArray<FString> Lines;
	Text.ParseIntoArray(Lines, TEXT("\n"), false);
	if (ScanStart > 0 && !Lines.IsEmpty())
	{
		// The scan may begin inside a line.
		Lines.RemoveAt(0);
	}
	const FRegexPattern Regex(Pattern);
	TArray<FString> Matched;
	for (FString& Line : Lines)
	{
		Line.RemoveFromEnd(TEXT("\r"));
		if (Line.IsEmpty())
		{
			continue;
		}
		const bool bError = Line.Contains(TEXT("Error:"), ESearchCase::IgnoreCase);
		const bool bLevelPasses = Level == TEXT("error") ? bError : (Level == TEXT("warning") ? bError || Line.Contains(TEXT("Warning:"), ESearchCase::IgnoreCase) : true);
		if (!bLevelPasses || (!Category.IsEmpty() && !Line.Contains(Category, ESearchCase::IgnoreCase)))
		{
			continue;
		}
		if (!Pattern.IsEmpty())
		{
			FRegexMatcher Matcher(Regex, Line);
			if (!Matcher.FindNext())
			{
				continue;
			}
		}
		Matched.Add(MoveTemp(Line));
	}
	const int32 Returned = FMath::Min(MaxLines, Matched.Num());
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
