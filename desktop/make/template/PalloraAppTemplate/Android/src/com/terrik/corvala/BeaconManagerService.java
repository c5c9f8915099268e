package com.terrik.corvala;

@androidBeaconStartTag@
import android.app.Service;
import android.bluetooth.BluetoothAdapter;
import android.content.Intent;
import android.content.pm.PackageManager;
import android.os.IBinder;
import android.os.RemoteException;

import org.altbeacon.beacon.Beacon;
import org.altbeacon.beacon.BeaconConsumer;
import org.altbeacon.beacon.BeaconManager;
import org.altbeacon.beacon.BeaconParser;
import org.altbeacon.beacon.Identifier;
import org.altbeacon.beacon.MonitorNotifier;
import org.altbeacon.beacon.RangeNotifier;
import org.altbeacon.beacon.Region;

import java.util.ArrayList;
import java.util.Collection;
import java.util.List;
import java.util.UUID;

// Beacon monitoring and ranging for the devices module, over the open-source beacon library.
public class BeaconManagerService extends Service implements BeaconConsumer
{
    private static BeaconManager m_beaconManager;
    private static long m_instance;
    private static boolean m_libraryLoaded;

    public static native void sendBeaconUpdate(String regionId1, String regionId2, String regionId3,
                                               String regionUniqueId, String Id1, String Id2, String Id3, String name,
                                               String address, double distance, int rssi, int txPower, long instance);
    public static native void sendUpdate(String regionUniqueId, String regionId1, String regionId2, String regionId3,
                                         int eventId, int state, long instance);
    public static native void signalBeaconsInRange(String regionId1, String regionId2, String regionId3,
                                                   String regionUniqueId, long instance);

    // The identifiers a region is built from, or null when the combination names no region: Id1 alone, with
    // a major, or with both; all three absent match every beacon. Id1 must be a UUID.
    public static String[] regionIdentifiers(String Id1, int Id2, int Id3)
    {
        boolean hasId1 = Id1 != null && !Id1.isEmpty();
        if (hasId1) {
            try {
                UUID.fromString(Id1);
            } catch (IllegalArgumentException e) {
                return null;
            }
        }
        if (!hasId1 && Id2 == -1 && Id3 == -1)
            return new String[0];
        if (!hasId1 || (Id2 == -1 && Id3 != -1))
            return null;
        if (Id2 == -1)
            return new String[] { Id1 };
        if (Id3 == -1)
            return new String[] { Id1, String.valueOf(Id2) };
        return new String[] { Id1, String.valueOf(Id2), String.valueOf(Id3) };
    }

    private static Region region(String uniqueId, String Id1, int Id2, int Id3)
    {
        String[] ids = regionIdentifiers(Id1, Id2, Id3);
        if (ids == null)
            return null;
        Identifier first = ids.length > 0 ? Identifier.parse(ids[0]) : null;
        Identifier second = ids.length > 1 ? Identifier.fromInt(Id2) : null;
        Identifier third = ids.length > 2 ? Identifier.fromInt(Id3) : null;
        return new Region(uniqueId, first, second, third);
    }

    private static void prepare(long instance)
    {
        m_instance = instance;
        if (m_libraryLoaded)
            return;
        m_libraryLoaded = true;
        try {
            System.loadLibrary("qml_Terrik_Corvala_Devices_libCorvalaDevicesPlugin");
        } catch (UnsatisfiedLinkError e) {
            System.err.println("Failed to load libCorvalaDevicesPlugin.so");
        }
    }

    public static void startMonitoringBeaconsInRegion(String uniqueId, String Id1, int Id2, int Id3, long instance)
    {
        prepare(instance);
        Region region = region(uniqueId, Id1, Id2, Id3);
        if (region == null || m_beaconManager == null)
            return;
        try {
            m_beaconManager.startMonitoringBeaconsInRegion(region);
        } catch (RemoteException e) {
            e.printStackTrace();
        }
    }

    public static void stopMonitoringBeaconsInRegion(String uniqueId, String Id1, int Id2, int Id3, long instance)
    {
        prepare(instance);
        Region region = region(uniqueId, Id1, Id2, Id3);
        if (region == null || m_beaconManager == null)
            return;
        try {
            m_beaconManager.stopMonitoringBeaconsInRegion(region);
        } catch (RemoteException e) {
            e.printStackTrace();
        }
    }

    public static void startRangingBeaconsInRegion(String uniqueId, String Id1, int Id2, int Id3, long instance)
    {
        prepare(instance);
        Region region = region(uniqueId, Id1, Id2, Id3);
        if (region == null || m_beaconManager == null)
            return;
        try {
            m_beaconManager.startRangingBeaconsInRegion(region);
        } catch (RemoteException e) {
            e.printStackTrace();
        }
    }

    public static void stopRangingBeaconsInRegion(String uniqueId, String Id1, int Id2, int Id3, long instance)
    {
        prepare(instance);
        Region region = region(uniqueId, Id1, Id2, Id3);
        if (region == null || m_beaconManager == null)
            return;
        try {
            m_beaconManager.stopRangingBeaconsInRegion(region);
        } catch (RemoteException e) {
            e.printStackTrace();
        }
    }

    public static int verifyBluetoothAndPermission()
    {
        try {
            QmlApplicationActivity activity = QmlApplicationActivity.instance();
            if (activity == null || BluetoothAdapter.getDefaultAdapter() == null
                || !activity.getPackageManager().hasSystemFeature(PackageManager.FEATURE_BLUETOOTH_LE))
                return 1;
            return 0;
        } catch (RuntimeException e) {
            return 2;
        }
    }

    private static String text(Identifier identifier)
    {
        return identifier == null ? "" : identifier.toString();
    }

    @Override
    public void onCreate()
    {
        super.onCreate();
        m_beaconManager = BeaconManager.getInstanceForApplication(this);
        m_beaconManager.getBeaconParsers().add(new BeaconParser().setBeaconLayout("m:0-3=4c000215,i:4-19,i:20-21,i:22-23,p:24-24"));
        m_beaconManager.getBeaconParsers().add(new BeaconParser().setBeaconLayout(BeaconParser.EDDYSTONE_URL_LAYOUT));
        m_beaconManager.bind(this);
        BeaconManager.setDebug(true);
        m_beaconManager.setForegroundBetweenScanPeriod(1500);
    }

    @Override
    public int onStartCommand(Intent intent, int flags, int startId)
    {
        return START_STICKY;
    }

    @Override
    public void onDestroy()
    {
        m_beaconManager.unbind(this);
        super.onDestroy();
    }

    @Override
    public IBinder onBind(Intent intent)
    {
        return null;
    }

    @Override
    public void onBeaconServiceConnect()
    {
        m_beaconManager.addMonitorNotifier(new MonitorNotifier() {
            @Override
            public void didEnterRegion(Region region)
            {
                sendUpdate(region.getUniqueId(), text(region.getId1()), text(region.getId2()), text(region.getId3()), 0,
                           0, m_instance);
            }

            @Override
            public void didExitRegion(Region region)
            {
                sendUpdate(region.getUniqueId(), text(region.getId1()), text(region.getId2()), text(region.getId3()), 1,
                           0, m_instance);
            }

            @Override
            public void didDetermineStateForRegion(int state, Region region)
            {
                sendUpdate(region.getUniqueId(), text(region.getId1()), text(region.getId2()), text(region.getId3()), 2,
                           state, m_instance);
            }
        });
        m_beaconManager.addRangeNotifier(new RangeNotifier() {
            @Override
            public void didRangeBeaconsInRegion(Collection<Beacon> beacons, Region region)
            {
                if (beacons.isEmpty())
                    return;
                for (Beacon beacon : beacons) {
                    boolean eddystoneUid = beacon.getServiceUuid() == 0xfeaa && beacon.getBeaconTypeCode() == 0x00;
                    sendBeaconUpdate(text(region.getId1()), text(region.getId2()), text(region.getId3()),
                                     region.getUniqueId(), text(beacon.getId1()), text(beacon.getId2()),
                                     eddystoneUid ? "" : text(beacon.getId3()), beacon.getBluetoothName(),
                                     beacon.getBluetoothAddress(), beacon.getDistance(), beacon.getRssi(),
                                     beacon.getTxPower(), m_instance);
                }
                signalBeaconsInRange(text(region.getId1()), text(region.getId2()), text(region.getId3()),
                                     region.getUniqueId(), m_instance);
            }
        });
    }
}
@androidBeaconEndTag@
