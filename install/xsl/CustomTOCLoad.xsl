<?xml version="1.0" encoding="utf-8"?>
<!-- Turns the custom contents groups into the "toc" element of the XML
     output. Two inputs are accepted:
     - an XML project file: the nested "group" elements of //groups/custom,
       one "chapter" per group;
     - the flat document built from the project INI file: a "custom" root
       whose "group" elements carry the whole "__"-joined key as their name.
       A group is placed under the group whose key is the longest proper
       prefix of its own (followed by "__") and named by the rest of its
       key; a group without such a parent stays at the top under its whole
       key, so every chapter path is still the key of its section.
     Each chapter has an empty "content" element for its entries. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="utf-8"/>

  <xsl:template match="/">
    <toc>
      <xsl:choose>
        <xsl:when test="custom">
          <xsl:for-each select="custom/group[@name != '']">
            <xsl:variable name="key" select="@name"/>
            <xsl:if test="not(../group[@name != '' and @name != $key and starts-with($key, concat(@name, '__'))])">
              <xsl:call-template name="flat-chapter">
                <xsl:with-param name="key" select="$key"/>
                <xsl:with-param name="name" select="$key"/>
              </xsl:call-template>
            </xsl:if>
          </xsl:for-each>
        </xsl:when>
        <xsl:otherwise>
          <xsl:apply-templates select="(//groups/custom)[1]/group[@name]"/>
        </xsl:otherwise>
      </xsl:choose>
    </toc>
  </xsl:template>

  <xsl:template match="group">
    <chapter name="{@name}">
      <content/>
      <xsl:apply-templates select="group[@name and not(@suppress = 'yes')]"/>
    </chapter>
  </xsl:template>

  <xsl:template name="flat-chapter">
    <xsl:param name="key"/>
    <xsl:param name="name"/>
    <xsl:variable name="below" select="concat($key, '__')"/>
    <chapter name="{$name}">
      <content/>
      <xsl:for-each select="/custom/group[starts-with(@name, $below)]">
        <xsl:variable name="child" select="@name"/>
        <xsl:if test="not(/custom/group[starts-with(@name, $below) and @name != $child and starts-with($child, concat(@name, '__'))])">
          <xsl:call-template name="flat-chapter">
            <xsl:with-param name="key" select="$child"/>
            <xsl:with-param name="name" select="substring-after($child, $below)"/>
          </xsl:call-template>
        </xsl:if>
      </xsl:for-each>
    </chapter>
  </xsl:template>
</xsl:stylesheet>
