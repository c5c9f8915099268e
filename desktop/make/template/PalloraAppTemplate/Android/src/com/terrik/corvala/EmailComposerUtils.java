package com.terrik.corvala;

@androidInterAppCommunicationStartTag@
import android.content.Context;
import android.content.res.AssetManager;
import android.content.res.Resources;
import android.net.Uri;
import android.support.v4.content.FileProvider;
import android.util.Base64;

import java.io.File;
import java.io.FileOutputStream;
import java.io.InputStream;
import java.io.OutputStream;

// Turns an attachment path into a content URI of the app's file provider; copies go to the
// "email_composer" folder of the external cache.
public class EmailComposerUtils
{
    // The kind of an attachment path and the rest after its prefix: {"res", path}, {"app", path},
    // {"file", path}, {"asset", path}, {"base64", name, data} or {"uri", path}.
    public static String[] classify(String path)
    {
        if (path.startsWith("res:"))
            return new String[] { "res", path.replaceFirst("^res:(//)?", "") };
        if (path.startsWith("app://"))
            return new String[] { "app", path.substring(6) };
        if (path.startsWith("file:///"))
            return new String[] { "file", path.substring(7) };
        if (path.startsWith("file://"))
            return new String[] { "asset", path.substring(7) };
        if (path.startsWith("base64:")) {
            String rest = path.substring(7);
            int separator = rest.indexOf("//");
            if (separator < 0)
                return new String[] { "uri", path };
            return new String[] { "base64", rest.substring(0, separator), rest.substring(separator + 2) };
        }
        return new String[] { "uri", path };
    }

    public static Uri parse(String path)
    {
        Context context = QmlApplicationActivity.instance();
        String[] kind = classify(path);
        if ("uri".equals(kind[0]))
            return Uri.parse(path);
        File cache = context.getExternalCacheDir();
        if (cache == null) {
            System.err.println("Missing external cache dir");
            return Uri.EMPTY;
        }
        File folder = new File(cache, "email_composer");
        folder.mkdirs();
        try {
            File file;
            if ("file".equals(kind[0])) {
                file = new File(kind[1]);
                if (!file.exists())
                    System.err.println("File not found: " + kind[1]);
            } else if ("app".equals(kind[0])) {
                File base = context.getFilesDir().getParentFile();
                file = copy(new java.io.FileInputStream(new File(base, kind[1])), new File(folder, new File(kind[1]).getName()));
            } else if ("asset".equals(kind[0])) {
                AssetManager assets = context.getAssets();
                file = copy(assets.open("www" + kind[1]), new File(folder, new File(kind[1]).getName()));
            } else if ("base64".equals(kind[0])) {
                file = new File(folder, new File(kind[1]).getName());
                OutputStream out = new FileOutputStream(file);
                out.write(Base64.decode(kind[2], Base64.DEFAULT));
                out.close();
            } else {
                String resource = kind[1];
                String folderName = resource.contains("/") ? resource.substring(0, resource.lastIndexOf('/')) : "drawable";
                String fileName = resource.substring(resource.lastIndexOf('/') + 1);
                String name = fileName.contains(".") ? fileName.substring(0, fileName.lastIndexOf('.')) : fileName;
                Resources resources = context.getResources();
                int id = resources.getIdentifier(name, folderName, context.getPackageName());
                if (id == 0)
                    id = resources.getIdentifier(name, "mipmap", context.getPackageName());
                if (id == 0)
                    id = resources.getIdentifier(name, "drawable", context.getPackageName());
                file = copy(resources.openRawResource(id), new File(folder, fileName));
            }
            return FileProvider.getUriForFile(context, context.getPackageName() + ".provider", file);
        } catch (Exception e) {
            System.err.println("Failed to get uri for file");
            return Uri.EMPTY;
        }
    }

    private static File copy(InputStream in, File target) throws java.io.IOException
    {
        try (InputStream input = in; OutputStream out = new FileOutputStream(target)) {
            byte[] buffer = new byte[1024];
            int read;
            while ((read = input.read(buffer)) != -1)
                out.write(buffer, 0, read);
        }
        return target;
    }
}
@androidInterAppCommunicationEndTag@
