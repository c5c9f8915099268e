// Keeps audio playing in the background: launching sets the shared audio category to playback.
#import <AVFoundation/AVFoundation.h>
#import <UIKit/UIKit.h>

@interface QIOSApplicationDelegate : UIResponder <UIApplicationDelegate>
@end

@interface QIOSApplicationDelegate (PalloraAppDelegate)
@end

@implementation QIOSApplicationDelegate (PalloraAppDelegate)

- (BOOL)application:(UIApplication *)application didFinishLaunchingWithOptions:(NSDictionary *)launchOptions
{
    Q_UNUSED(application)
    Q_UNUSED(launchOptions)
    [[AVAudioSession sharedInstance] setCategory:AVAudioSessionCategoryPlayback error:nil];
    return YES;
}

@end
