using UnrealBuildTool;

public class OrlixAI : ModuleRules
{
	public OrlixAI(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = PCHUsageMode.UseExplicitOrSharedPCHs;

		// Modules whose types appear in this module's public headers.
		PublicDependencyModuleNames.AddRange(new string[]
		{
			"Core",
			"CoreUObject",
			"Engine",
			"Json",
			"HTTPServer",
			"DeveloperSettings",
			"Slate",
			"SlateCore",
			"OrlixLayoutCore",
		});

		PrivateDependencyModuleNames.AddRange(new string[]
		{
			"Projects",
			"InputCore",
			"UnrealEd",
			"AssetRegistry",
			"AssetTools",
			"BlueprintGraph",
			"Kismet",
			"AnimGraph",
			"GraphEditor",
			"ToolMenus",
			"UMG",
			"UMGEditor",
			"MaterialEditor",
			"RHI",
			"WebBrowser",
			"HTTP",
			"FileUtilities",
			// The chat panel's bridge: the clipboard and the source-code editors for plan files.
			"ApplicationCore",
			"SourceCodeAccess",
		});
	}
}
