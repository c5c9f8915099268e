package com.terrik.corvala;

import android.content.ContentUris;
import android.content.Context;
import android.database.Cursor;
import android.net.Uri;
import android.os.Environment;
import android.provider.DocumentsContract;
import android.provider.MediaStore;
import android.provider.OpenableColumns;

import java.io.File;
import java.io.FileOutputStream;
import java.io.InputStream;
import java.io.OutputStream;

// Local paths for documents the user picked, for the platform module.
public class PlatformPlugin
{
    // The last segment of a display name: a name from a provider never leaves the cache folder.
    public static String cacheFileName(String displayName)
    {
        if (displayName == null)
            return "File";
        String name = displayName;
        int slash = Math.max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
        if (slash >= 0)
            name = name.substring(slash + 1);
        if (name.isEmpty() || name.equals(".") || name.equals(".."))
            return "File";
        return name;
    }

    public static String getFileURL(Uri uri)
    {
        Context context = QmlApplicationActivity.instance();
        if (DocumentsContract.isDocumentUri(context, uri)) {
            String authority = uri.getAuthority();
            String id = DocumentsContract.getDocumentId(uri);
            if ("com.android.externalstorage.documents".equals(authority)) {
                String[] parts = id.split(":", 2);
                if ("primary".equalsIgnoreCase(parts[0]))
                    return Environment.getExternalStorageDirectory() + "/" + (parts.length > 1 ? parts[1] : "");
                return copyToCache(context, uri);
            }
            if ("com.android.providers.downloads.documents".equals(authority)) {
                try {
                    Uri content = ContentUris.withAppendedId(Uri.parse("content://downloads/public_downloads"),
                                                             Long.parseLong(id));
                    return dataColumn(context, content, null, null);
                } catch (NumberFormatException e) {
                    return dataColumn(context, uri, null, null);
                }
            }
            if ("com.android.providers.media.documents".equals(authority)) {
                String[] parts = id.split(":");
                Uri content = null;
                if ("image".equals(parts[0]))
                    content = MediaStore.Images.Media.EXTERNAL_CONTENT_URI;
                else if ("video".equals(parts[0]))
                    content = MediaStore.Video.Media.EXTERNAL_CONTENT_URI;
                else if ("audio".equals(parts[0]))
                    content = MediaStore.Audio.Media.EXTERNAL_CONTENT_URI;
                if (content == null || parts.length < 2)
                    return null;
                return dataColumn(context, content, "_id=?", new String[] { parts[1] });
            }
            return copyToCache(context, uri);
        }
        if ("content".equalsIgnoreCase(uri.getScheme()))
            return copyToCache(context, uri);
        if ("file".equalsIgnoreCase(uri.getScheme()))
            return uri.getPath();
        return copyToCache(context, uri);
    }

    private static String dataColumn(Context context, Uri uri, String selection, String[] arguments)
    {
        Cursor cursor = null;
        try {
            cursor = context.getContentResolver().query(uri, new String[] { "_data" }, selection, arguments, null);
            if (cursor != null && cursor.moveToFirst()) {
                int index = cursor.getColumnIndex("_data");
                return index < 0 ? null : cursor.getString(index);
            }
        } catch (Exception e) {
            return null;
        } finally {
            if (cursor != null)
                cursor.close();
        }
        return null;
    }

    // A failed copy leaves no partial file and gives null.
    private static String copyToCache(Context context, Uri uri)
    {
        String displayName = null;
        Cursor cursor = null;
        try {
            cursor = context.getContentResolver().query(uri, null, null, null, null);
            if (cursor != null && cursor.moveToFirst()) {
                int index = cursor.getColumnIndex(OpenableColumns.DISPLAY_NAME);
                if (index >= 0)
                    displayName = cursor.getString(index);
            }
        } catch (Exception e) {
            displayName = null;
        } finally {
            if (cursor != null)
                cursor.close();
        }
        File file = new File(context.getCacheDir(), cacheFileName(displayName));
        try (InputStream in = context.getContentResolver().openInputStream(uri);
             OutputStream out = new FileOutputStream(file)) {
            byte[] buffer = new byte[1024];
            int read;
            while ((read = in.read(buffer)) != -1)
                out.write(buffer, 0, read);
        } catch (Exception e) {
            System.err.println("DocumentDialog Exception " + e.getMessage());
            file.delete();
            return null;
        }
        return file.getAbsolutePath();
    }
}
